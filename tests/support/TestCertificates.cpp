/*
 * Builds two separate test authorities and three server certificates with OpenSSL, and writes them
 * as PEM files. The constructor drives it all: each certificate gets its own new key,
 * makeCertificate fills it in and signs it, and writePair stores it with its key. The authorities'
 * keys are never written, and of the second authority nothing is, so they last no longer than the
 * constructor. Every OpenSSL step goes through check(), which throws, while the unique_ptr owners
 * free what was made so far.
 */
#include "support/TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace testing_support {
namespace {

struct KeyFree { void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); } };
struct CertFree { void operator()(X509* cert) const { X509_free(cert); } };
struct BioFree { void operator()(BIO* bio) const { BIO_free_all(bio); } };
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test certificates: ") + what);
}

Key makeKey() {
    Key key(EVP_EC_gen("P-256"));
    check(key != nullptr, "key generation");
    return key;
}

// The context gives OpenSSL the two certificates from which values such as "hash" and
// "keyid:always" are worked out. The subject's public key must therefore be set already, and the
// issuer must already carry its own key identifier.
void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    check(ext != nullptr, "extension");
    // The certificate takes a copy, so the extension is freed here in either case, and before
    // check() can throw.
    bool added = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    check(added, "adding an extension");
}

// A certificate for `key`, signed by issuerKey; a null issuer makes it self-signed.
Cert makeCertificate(EVP_PKEY* key, const char* commonName, long serial, X509* issuer, EVP_PKEY* issuerKey,
                     const char* subjectAltNames) {
    Cert cert(X509_new());
    check(cert != nullptr, "certificate");
    X509* c = cert.get();
    // X.509 counts versions from zero: 2 means version 3, the one that allows extensions.
    check(X509_set_version(c, 2) == 1, "version");
    check(ASN1_INTEGER_set(X509_get_serialNumber(c), serial) == 1, "serial");
    // Starting an hour back tolerates clocks that differ a little; with the end 24 hours ahead,
    // the certificate spans 25 hours.
    check(X509_gmtime_adj(X509_getm_notBefore(c), -3600) != nullptr, "not before");
    check(X509_gmtime_adj(X509_getm_notAfter(c), 24 * 3600) != nullptr, "not after");
    check(X509_set_pubkey(c, key) == 1, "public key");
    X509_NAME* name = X509_get_subject_name(c);
    check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName),
                                     -1, -1, 0) == 1,
          "subject");
    // A self-signed certificate is its own issuer, so its subject name has to be filled in before
    // it is copied as the issuer name below.
    X509* signer = issuer ? issuer : c;
    check(X509_set_issuer_name(c, X509_get_subject_name(signer)) == 1, "issuer");
    addExtension(c, signer, NID_subject_key_identifier, "hash");
    // With an issuer this becomes a server certificate that may not sign others, and
    // `subjectAltNames` must be given. Without one it becomes an authority, and both `issuerKey`
    // and `subjectAltNames` go unused and may be null.
    if (issuer) {
        addExtension(c, signer, NID_authority_key_identifier, "keyid:always");
        addExtension(c, signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(c, signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        addExtension(c, signer, NID_ext_key_usage, "serverAuth");
        addExtension(c, signer, NID_subject_alt_name, subjectAltNames);
    } else {
        addExtension(c, signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    // Signing comes last because the signature covers all the fields above; a later change would
    // invalidate it. X509_sign returns the signature's size, hence the test for more than zero.
    check(X509_sign(c, issuer ? issuerKey : key, EVP_sha256()) > 0, "signing");
    return cert;
}

void writeCertificate(X509* cert, const std::string& path) {
    std::unique_ptr<BIO, BioFree> out(BIO_new_file(path.c_str(), "w"));
    check(out != nullptr && PEM_write_bio_X509(out.get(), cert) == 1, "writing a certificate");
}

void writeKey(EVP_PKEY* key, const std::string& path) {
    std::unique_ptr<BIO, BioFree> out(BIO_new_file(path.c_str(), "w"));
    // No cipher and no passphrase are passed, so the key is stored unencrypted and a server can
    // load it without a prompt.
    check(out != nullptr && PEM_write_bio_PrivateKey(out.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1,
          "writing a key");
}

CertificateFiles writePair(X509* cert, EVP_PKEY* key, const std::string& folder, const std::string& name) {
    // The folder must already end in "/": "/tmp/x/" and "server" give "/tmp/x/server.pem" and
    // "/tmp/x/server-key.pem".
    CertificateFiles files{folder + name + ".pem", folder + name + "-key.pem"};
    writeCertificate(cert, files.certificate);
    writeKey(key, files.privateKey);
    return files;
}

}  // namespace

TestCertificates::TestCertificates(const std::string& folder) {
    // An empty folder stays empty, which puts the files in the current directory.
    const std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    const char* loopback = "IP:127.0.0.1,DNS:localhost";

    Key caKey = makeKey();
    Cert ca = makeCertificate(caKey.get(), "Zevolant Test CA", 1, nullptr, nullptr, nullptr);
    caFile_ = dir + "test-ca.pem";
    writeCertificate(ca.get(), caFile_);

    Key serverKey = makeKey();
    Cert server = makeCertificate(serverKey.get(), "127.0.0.1", 2, ca.get(), caKey.get(), loopback);
    server_ = writePair(server.get(), serverKey.get(), dir, "server");

    // Same authority as the server above but a serial of its own, since serials must differ under
    // one issuer. Here the host name is what a client should reject, not the signature chain.
    Key wrongHostKey = makeKey();
    Cert wrongHost =
        makeCertificate(wrongHostKey.get(), "wrong-host.invalid", 3, ca.get(), caKey.get(), "DNS:wrong-host.invalid");
    wrongHost_ = writePair(wrongHost.get(), wrongHostKey.get(), dir, "wrong-host");

    Key otherCaKey = makeKey();
    Cert otherCa = makeCertificate(otherCaKey.get(), "Untrusted Test CA", 1, nullptr, nullptr, nullptr);
    Key untrustedKey = makeKey();
    // Names and serial match those of the good server certificate, so a client that trusts the
    // first authority has just the unknown issuer to object to.
    Cert untrusted = makeCertificate(untrustedKey.get(), "127.0.0.1", 2, otherCa.get(), otherCaKey.get(), loopback);
    untrusted_ = writePair(untrusted.get(), untrustedKey.get(), dir, "untrusted");
}

}  // namespace testing_support
