/*
 * Turns address text into scheme, host, port, path and query, and builds from them the registry
 * key, the log name, the request target and the Host header. parse() cuts the text from the left,
 * first scheme, then fragment, authority and tail, and stops at the first fault with a reason in
 * `error`. The builders rely on what it leaves behind: a path with a slash at both ends and an
 * IPv6 host without brackets. redact() works on raw text instead, for addresses that parse()
 * refused.
 */
#include "engine/network/SocketIOAddress.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

namespace engine {
namespace network {
namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool isIPv6(const std::string& host) {
    in6_addr address{};
    return inet_pton(AF_INET6, host.c_str(), &address) == 1;
}

bool isIPv4(const std::string& host) {
    in_addr address{};
    return inet_pton(AF_INET, host.c_str(), &address) == 1;
}

bool isHostNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

}  // namespace

bool SocketIOAddress::parse(const std::string& text, SocketIOAddress& address, std::string& error) {
    // Starts from the defaults, so a reused object keeps nothing of an earlier parse. After a
    // failure it may hold the parts read so far.
    address = SocketIOAddress();
    if (text.empty()) {
        error = "empty address";
        return false;
    }
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // A CR, LF or space would break the request line and the Host header that are built from
        // these parts.
        if (byte <= 0x20 || byte == 0x7f) {
            error = "spaces or control characters in the address";
            return false;
        }
    }

    std::string rest = text;
    const size_t schemeEnd = rest.find("://");
    if (schemeEnd != std::string::npos) {
        const std::string scheme = lower(rest.substr(0, schemeEnd));
        if (scheme == "ws" || scheme == "http") {
            address.secure_ = false;
        } else if (scheme == "wss" || scheme == "https") {
            address.secure_ = true;
        } else {
            error = "unsupported scheme \"" + scheme + "\"";
            return false;
        }
        rest = rest.substr(schemeEnd + 3);
    }

    const size_t fragment = rest.find('#');
    if (fragment != std::string::npos) rest.resize(fragment);
    // The authority ends at the first "/" or "?", so "host?x=1" splits into "host" and "?x=1". An
    // "@" in the path or query is therefore not taken for user information.
    const size_t authorityEnd = rest.find_first_of("/?");
    std::string authority = rest.substr(0, authorityEnd);
    std::string tail = authorityEnd == std::string::npos ? std::string() : rest.substr(authorityEnd);

    if (authority.find('@') != std::string::npos) {
        error = "user information in the address";
        return false;
    }

    std::string portText;
    if (!authority.empty() && authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos) {
            error = "unclosed IPv6 literal";
            return false;
        }
        // For "[::1]:8080" the host becomes "::1" and the port text "8080"; the brackets keep the
        // literal's own colons apart from the one before the port.
        address.host_ = authority.substr(1, close - 1);
        if (!isIPv6(address.host_)) {
            error = "bad IPv6 literal";
            return false;
        }
        const std::string after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') {
                error = "bad port";
                return false;
            }
            portText = after.substr(1);
            if (portText.empty()) {
                error = "bad port";
                return false;
            }
        }
    } else {
        // Without brackets the first colon starts the port, so "fe80::1" gives host "fe80" and
        // port text ":1", which is refused below as a bad port.
        const size_t colon = authority.find(':');
        address.host_ = lower(authority.substr(0, colon));
        if (colon != std::string::npos) {
            portText = authority.substr(colon + 1);
            if (portText.empty()) {
                error = "bad port";
                return false;
            }
        }
        if (!std::all_of(address.host_.begin(), address.host_.end(), isHostNameChar)) {
            error = "bad host name";
            return false;
        }
    }
    if (address.host_.empty()) {
        error = "no host in the address";
        return false;
    }

    if (portText.empty()) {
        address.port_ = address.secure_ ? 443 : 80;
    } else {
        // At most five digits reach std::stol, so it cannot go out of range; 99999 gets through
        // here and fails the range check.
        if (portText.size() > 5 || !std::all_of(portText.begin(), portText.end(),
                                                [](char c) { return c >= '0' && c <= '9'; })) {
            error = "bad port";
            return false;
        }
        const long port = std::stol(portText);
        if (port < 1 || port > 65535) {
            error = "bad port";
            return false;
        }
        address.port_ = static_cast<uint16_t>(port);
    }

    const size_t queryStart = tail.find('?');
    std::string path = tail.substr(0, queryStart);
    if (queryStart != std::string::npos) address.query_ = tail.substr(queryStart + 1);
    // The tail is empty or starts with "/" or "?", so only an empty path lacks the leading slash.
    // "/chat?x=1" gives "/chat/" and "x=1"; "?x=1" gives "/" and "x=1".
    if (path.empty() || path[0] != '/') path.insert(path.begin(), '/');
    if (path.back() != '/') path.push_back('/');
    address.path_ = path;
    return true;
}

bool SocketIOAddress::isNumericHost() const { return isIPv4(host_) || isIPv6(host_); }

std::string SocketIOAddress::key() const {
    std::string text = secure_ ? "wss://" : "ws://";
    // parse() lowers host names but keeps an IPv6 literal as written, so it is lowered here.
    text += isIPv6(host_) ? "[" + lower(host_) + "]" : host_;
    text += ":" + std::to_string(port_) + path_;
    if (!query_.empty()) text += "?" + query_;
    return text;
}

std::string SocketIOAddress::logName() const {
    std::string text = secure_ ? "wss://" : "ws://";
    text += isIPv6(host_) ? "[" + lower(host_) + "]" : host_;
    text += ":" + std::to_string(port_) + path_;
    if (!query_.empty()) text += "?...";
    return text;
}

std::string SocketIOAddress::redact(const std::string& text) {
    std::string shown = text;
    const size_t query = shown.find_first_of("?#");
    if (query != std::string::npos) shown = shown.substr(0, query) + "?...";
    const size_t schemeEnd = shown.find("://");
    const size_t authority = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
    const size_t authorityEnd = shown.find('/', authority);
    const size_t at = shown.rfind('@', authorityEnd == std::string::npos ? std::string::npos : authorityEnd);
    if (at != std::string::npos && at >= authority) shown.replace(authority, at + 1 - authority, "...@");
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f) c = '?';
    }
    return shown;
}

std::string SocketIOAddress::handshakeTarget(int engineIOVersion) const {
    // path_ ends with a slash, so "/chat/" with version 4 and query "t=1" gives
    // "/chat/socket.io/?EIO=4&transport=websocket&t=1".
    std::string target = path_ + "socket.io/?EIO=" + std::to_string(engineIOVersion) + "&transport=websocket";
    if (!query_.empty()) target += "&" + query_;
    return target;
}

std::string SocketIOAddress::hostHeader() const {
    std::string text = isIPv6(host_) ? "[" + host_ + "]" : host_;
    // The port is left out only when it is the scheme's default: wss on 443 gives "host", ws on
    // 443 gives "host:443".
    const uint16_t standard = secure_ ? 443 : 80;
    if (port_ != standard) text += ":" + std::to_string(port_);
    return text;
}

}  // namespace network
}  // namespace engine
