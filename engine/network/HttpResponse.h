#pragma once

#include "engine/base/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class HttpRequest;

// The answer to one HttpRequest, filled by the transport: succeeded flag,
// status (-1 until a status is known), body and header bytes and the error
// text. It retains its request.
class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request);

    HttpRequest* getHttpRequest() const { return request_; }

    void setSucceed(bool succeed) { succeed_ = succeed; }
    bool isSucceed() const { return succeed_; }

    void setResponseCode(int64_t code) { responseCode_ = code; }
    int64_t getResponseCode() const { return responseCode_; }

    // The transport appends to these.
    std::vector<char>* getResponseData() { return &body_; }
    const std::vector<char>& getResponseDataVector() const { return body_; }
    std::string getResponseDataString() const { return std::string(body_.begin(), body_.end()); }
    void setResponseData(const std::vector<char>& data) { body_ = data; }

    std::vector<char>* getResponseHeader() { return &header_; }
    const std::vector<char>& getResponseHeaderVector() const { return header_; }
    void setResponseHeader(const std::vector<char>& data) { header_ = data; }

    void setErrorBuffer(const char* text) { error_ = text ? text : ""; }
    const std::string& getErrorBuffer() const { return error_; }

protected:
    ~HttpResponse() override;

private:
    HttpRequest* request_ = nullptr;
    bool succeed_ = false;
    int64_t responseCode_ = -1;
    std::vector<char> body_;
    std::vector<char> header_;
    std::string error_;
};

}  // namespace engine
