/*
 * Exercises the HTTP request and response objects by themselves, with no client and no network. A
 * request is filled and read back, a response is built around it, and the request's callback is
 * then invoked by hand with a null client. The objects are reference counted: each RefPtr takes a
 * reference of its own, and the release() that follows gives up the one from new. Two of the tests
 * compare the live object count before and after an inner scope, which shows that the objects made
 * inside it were destroyed.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

#include <gtest/gtest.h>

#include <cstring>

using engine::HttpRequest;
using engine::HttpResponse;

namespace {

class Receiver : public engine::Ref {
public:
    Receiver() = default;
    void onResponse(engine::HttpClient* client, HttpResponse* response) {
        ++calls;
        lastClient = client;
        lastResponse = response;
    }
    int calls = 0;
    // Starts as a non-null dummy that is never dereferenced, so a null client passed to onResponse
    // can be told from no call at all.
    engine::HttpClient* lastClient = reinterpret_cast<engine::HttpClient*>(1);
    HttpResponse* lastResponse = nullptr;
};

}  // namespace

TEST(HttpObjectsTest, ARequestHoldsItsData) {
    const long before = engine::Ref::liveCount();
    {
        // The inner scope ends the handle's life before the live count is compared.
        engine::RefPtr<HttpRequest> request(new HttpRequest());
        request->release();  // the handle keeps the only reference
        EXPECT_EQ(request->getRequestType(), HttpRequest::Type::UNKNOWN);
        EXPECT_EQ(request->getRequestData(), nullptr);
        EXPECT_EQ(request->getUserData(), nullptr);

        request->setRequestType(HttpRequest::Type::POST);
        request->setUrl("https://game.example.test/Auth");
        request->setHeaders({"Content-Type: application/json", "Accept: */*"});
        const char body[] = "{\"a\":1}\0tail";
        // sizeof body is 13 because it counts the terminating NUL; minus 1 leaves the 12 bytes
        // written above, with the NUL in their middle.
        request->setRequestData(body, sizeof body - 1);
        int foreground = 1;
        // User data goes in as a bare pointer, so whoever reads it must cast back to the type that
        // was stored.
        request->setUserData(&foreground);
        request->setTag("17");

        EXPECT_EQ(request->getRequestType(), HttpRequest::Type::POST);
        EXPECT_EQ(request->getUrl(), "https://game.example.test/Auth");
        EXPECT_EQ(request->getHeaders().size(), 2u);
        EXPECT_EQ(request->getHeaders()[1], "Accept: */*");
        ASSERT_EQ(request->getRequestDataSize(), sizeof body - 1);  // bytes after a NUL are kept
        EXPECT_EQ(std::memcmp(request->getRequestData(), body, sizeof body - 1), 0);
        EXPECT_EQ(*static_cast<int*>(request->getUserData()), 1);
        EXPECT_EQ(request->getTag(), "17");

        // A null pointer with length 0 empties the body that was set before.
        request->setRequestData(nullptr, 0);
        EXPECT_EQ(request->getRequestDataSize(), 0u);
        for (auto type : {HttpRequest::Type::GET, HttpRequest::Type::PUT, HttpRequest::Type::DELETE}) {
            request->setRequestType(type);
            EXPECT_EQ(request->getRequestType(), type);
        }
    }
    EXPECT_EQ(engine::Ref::liveCount(), before);
}

TEST(HttpObjectsTest, TheResponseCallbackWinsOverTheTargetForm) {
    const long before = engine::Ref::liveCount();
    {
        engine::RefPtr<HttpRequest> request(new HttpRequest());
        request->release();
        engine::RefPtr<HttpResponse> response(new HttpResponse(request.get()));
        response->release();
        EXPECT_EQ(request->getReferenceCount(), 2u);  // the response holds its request
        EXPECT_EQ(response->getHttpRequest(), request.get());

        EXPECT_FALSE(request->invokeCallback(nullptr, response.get()));  // neither form is set

        engine::RefPtr<Receiver> receiver(new Receiver());
        receiver->release();
        // The callback type is the engine's own and does not name Receiver, hence the cast. The
        // object passed beside it must really be a Receiver.
        request->setResponseCallback(receiver.get(),
                                     static_cast<engine::SEL_HttpResponse>(&Receiver::onResponse));
        // The request holds a reference to its target, which takes the count from 1 to 2 and keeps
        // the target alive while it is set.
        EXPECT_EQ(receiver->getReferenceCount(), 2u);
        EXPECT_TRUE(request->invokeCallback(nullptr, response.get()));
        EXPECT_EQ(receiver->calls, 1);
        EXPECT_EQ(receiver->lastClient, nullptr);
        EXPECT_EQ(receiver->lastResponse, response.get());

        int lambdaCalls = 0;
        // Set while the target form is still in place. Only the lambda may run now, so the
        // receiver's count has to stay at 1 below.
        request->setResponseCallback([&](engine::HttpClient* client, HttpResponse* r) {
            EXPECT_EQ(client, nullptr);
            EXPECT_EQ(r, response.get());
            ++lambdaCalls;
        });
        EXPECT_TRUE(request->invokeCallback(nullptr, response.get()));
        EXPECT_EQ(lambdaCalls, 1);
        EXPECT_EQ(receiver->calls, 1);

        // Clearing the target form gives up the request's reference to the receiver, so the count
        // is back at 1.
        request->setResponseCallback(nullptr, nullptr);
        EXPECT_EQ(receiver->getReferenceCount(), 1u);
    }
    EXPECT_EQ(engine::Ref::liveCount(), before);
}

TEST(HttpObjectsTest, AResponseCarriesStatusBodyHeadersAndError) {
    engine::RefPtr<HttpRequest> request(new HttpRequest());
    request->release();
    engine::RefPtr<HttpResponse> response(new HttpResponse(request.get()));
    response->release();
    // A fresh response reads as failed, and its code of -1 cannot be mistaken for an HTTP status.
    EXPECT_FALSE(response->isSucceed());
    EXPECT_EQ(response->getResponseCode(), -1);
    EXPECT_TRUE(response->getResponseDataVector().empty());

    const char chunk[] = "partial body";
    // The body grows in pieces through the pointer to its buffer: 7 characters, then 5. Stopping
    // at chunk + 12 leaves out the terminating NUL.
    response->getResponseData()->insert(response->getResponseData()->end(), chunk, chunk + 7);
    response->getResponseData()->insert(response->getResponseData()->end(), chunk + 7, chunk + 12);
    response->getResponseHeader()->push_back('H');
    response->setResponseCode(420);
    response->setErrorBuffer("Callback aborted");
    response->setSucceed(false);
    EXPECT_EQ(response->getResponseDataString(), "partial body");
    EXPECT_EQ(response->getResponseHeaderVector().size(), 1u);
    EXPECT_EQ(response->getResponseCode(), 420);
    EXPECT_EQ(response->getErrorBuffer(), "Callback aborted");
    // This value needs more than 32 bits, so it would come back changed if the code were narrowed
    // on the way.
    response->setResponseCode(int64_t{1} << 40);  // signed 64-bit
    EXPECT_EQ(response->getResponseCode(), int64_t{1} << 40);
    // A null error text is taken as an empty one.
    response->setErrorBuffer(nullptr);
    EXPECT_EQ(response->getErrorBuffer(), "");

    // A response may exist without a request. There is no handle here, so release() drops the only
    // reference.
    HttpResponse* orphan = new HttpResponse(nullptr);
    EXPECT_EQ(orphan->getHttpRequest(), nullptr);
    orphan->release();
}
