#pragma once

#include "engine/base/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class HttpClient;
class HttpResponse;

// The older callback form: a member function of a target object.
using SEL_HttpResponse = void (Ref::*)(HttpClient* client, HttpResponse* response);

// One HTTP request as data: method, URL, header lines, body, the caller's
// user data and tag, and the callback that receives the response. The
// transport that sends it is the game's own.
class HttpRequest : public Ref {
public:
    enum class Type { GET, POST, PUT, DELETE, UNKNOWN };
    using ResponseCallback = std::function<void(HttpClient* client, HttpResponse* response)>;

    HttpRequest();

    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }

    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }

    // Whole header lines such as "Content-Type: application/json".
    void setHeaders(const std::vector<std::string>& headers) { headers_ = headers; }
    const std::vector<std::string>& getHeaders() const { return headers_; }

    void setRequestData(const char* data, size_t length);
    const std::vector<char>& getRequestDataVector() const { return body_; }
    // Null when the body is empty.
    const char* getRequestData() const { return body_.empty() ? nullptr : body_.data(); }
    size_t getRequestDataSize() const { return body_.size(); }

    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }

    // Not owned; the caller keeps it alive for the request's life.
    void setUserData(void* userData) { userData_ = userData; }
    void* getUserData() const { return userData_; }

    // The response callback; when set it is used instead of the target form.
    void setResponseCallback(const ResponseCallback& callback) { callback_ = callback; }
    const ResponseCallback& getResponseCallback() const { return callback_; }

    // The older form. The target is retained while set.
    void setResponseCallback(Ref* target, SEL_HttpResponse selector);
    Ref* getTarget() const { return target_; }
    SEL_HttpResponse getSelector() const { return selector_; }

    // Calls the response callback, else the target's member function when
    // both are set; false when neither is.
    bool invokeCallback(HttpClient* client, HttpResponse* response) const;

protected:
    ~HttpRequest() override;

private:
    Type type_ = Type::UNKNOWN;
    std::string url_;
    std::vector<std::string> headers_;
    std::vector<char> body_;
    std::string tag_;
    void* userData_ = nullptr;
    ResponseCallback callback_;
    Ref* target_ = nullptr;
    SEL_HttpResponse selector_ = nullptr;
};

}  // namespace engine
