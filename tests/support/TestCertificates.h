#pragma once

#include <string>

namespace testing_support {

// The PEM files of one certificate and its private key.
struct CertificateFiles {
    std::string certificate;
    std::string privateKey;
};

// Throwaway TLS material made at test time with OpenSSL and written as PEM
// files into a folder: a test CA, a server certificate it signed for
// 127.0.0.1 and "localhost", one it signed for another host name only, and
// a server certificate from an unrelated CA. Throws std::runtime_error when
// OpenSSL fails.
class TestCertificates {
public:
    explicit TestCertificates(const std::string& folder);

    // The CA bundle a client should trust.
    const std::string& caFile() const { return caFile_; }
    // Signed by the CA, valid for the loopback address.
    const CertificateFiles& server() const { return server_; }
    // Signed by the CA, but for "wrong-host.invalid" only.
    const CertificateFiles& wrongHostServer() const { return wrongHost_; }
    // For the loopback address, signed by a CA nobody trusts.
    const CertificateFiles& untrustedServer() const { return untrusted_; }

private:
    std::string caFile_;
    CertificateFiles server_;
    CertificateFiles wrongHost_;
    CertificateFiles untrusted_;
};

}  // namespace testing_support
