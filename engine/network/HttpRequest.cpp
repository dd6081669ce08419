/*
 * Holds a request's body and its two callback forms, of which invokeCallback runs at most one.
 */
#include "engine/network/HttpRequest.h"

namespace engine {

HttpRequest::HttpRequest() = default;

HttpRequest::~HttpRequest() {
    if (target_) target_->release();
}

void HttpRequest::setRequestData(const char* data, size_t length) {
    // The bytes are copied, so the caller may free its buffer afterwards.
    if (!data || length == 0)
        body_.clear();
    else
        body_.assign(data, data + length);
}

void HttpRequest::setResponseCallback(Ref* target, SEL_HttpResponse selector) {
    // Retaining first keeps the target alive when the same object is set again.
    if (target) target->retain();
    if (target_) target_->release();
    target_ = target;
    selector_ = selector;
}

bool HttpRequest::invokeCallback(HttpClient* client, HttpResponse* response) const {
    if (callback_) {
        callback_(client, response);
        return true;
    }
    if (target_ && selector_) {
        (target_->*selector_)(client, response);
        return true;
    }
    return false;
}

}  // namespace engine
