/*
 * Checks the layer through which native code calls static Java methods, with FakeJava answering
 * for the Java side. A test registers answers under class, method name and signature, looks the
 * method up with getStaticMethodInfo, and then calls it with the callStatic function that fits the
 * result type. The lookup has to come first, since the call takes its target from the
 * JniMethodInfo it fills. Failures come back as false or an empty optional together with a log
 * line. Pending exceptions belong to a thread, and registered classes last as long as the fake.
 */
#include "platform/JavaRegistry.h"
#include "platform/JniHelper.h"
#include "support/FakeJava.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using platform::JavaArgs;
using platform::JavaValue;
using platform::JniHelper;
using platform::JniMethodInfo;
using testing_support::FakeJava;
using testing_support::LogCapture;

const char* const kClass = "test/Bridge";

TEST(JniHelperTest, MissingClassAndMissingMethodFailAndAreLogged) {
    LogCapture log;
    FakeJava java;
    JniMethodInfo info;

    // Nothing is registered yet, so the lookup already fails at the class and never gets to the
    // method.
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, kClass, "ping", "()V"));
    EXPECT_TRUE(log.contains("class not found: test/Bridge"));
    // A failed lookup leaves method unset, so callers can test it as well as the return value.
    EXPECT_FALSE(info.method);

    // Registering any method makes the class known, so the next failure is reported for the method
    // instead.
    java.answer(kClass, "other", "()V");
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, kClass, "ping", "()V"));
    EXPECT_TRUE(log.contains("static method not found: test/Bridge.ping ()V"));
    // The signature is part of the key.
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, kClass, "other", "(I)V"));
    EXPECT_TRUE(JniHelper::getStaticMethodInfo(info, kClass, "other", "()V"));
    EXPECT_TRUE(JniHelper::findClass(kClass));
}

TEST(JniHelperTest, CallPassesArgumentsInOrderAndReturnsTheResult) {
    FakeJava java;
    // Takes a String, an int, a boolean and a HashMap and returns a String. The args array below
    // has to follow this order.
    const char* const signature = "(Ljava/lang/String;IZLjava/util/HashMap;)Ljava/lang/String;";
    java.answer(kClass, "mix", signature, JavaValue::string("answer"));

    JniMethodInfo info;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, kClass, "mix", signature));
    JavaValue map = JniHelper::newHashMap();
    // The keys go in as b, then a, and are compared below as a, then b, so the check does not rest
    // on the order of insertion.
    map.put("b", "2");
    map.put("a", "1");
    const JavaValue args[] = {JniHelper::newStringUTF("text"), JavaValue::integer(-7),
                              JavaValue::boolean(true), map};
    EXPECT_EQ(JniHelper::callStaticStringMethod(info, args), std::optional<std::string>("answer"));

    const auto calls = java.calls("mix");
    // An assert rather than an expect, because calls[0] would be out of range if nothing had been
    // recorded.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].classPath, kClass);
    EXPECT_EQ(calls[0].signature, signature);
    ASSERT_EQ(calls[0].args.size(), 4u);
    EXPECT_EQ(calls[0].args[0], JavaValue::string("text"));
    EXPECT_EQ(calls[0].args[1], JavaValue::integer(-7));
    EXPECT_EQ(calls[0].args[2], JavaValue::boolean(true));
    EXPECT_EQ(calls[0].args[3].asStringMap(), (platform::JavaStringMap{{"a", "1"}, {"b", "2"}}));
}

TEST(JniHelperTest, ResultsByType) {
    FakeJava java;
    java.answer(kClass, "nullString", "()Ljava/lang/String;", JavaValue::null());
    java.answer(kClass, "yes", "()Z", JavaValue::boolean(true));
    java.answer(kClass, "wrongType", "()Ljava/lang/String;", JavaValue::integer(3));
    JniMethodInfo info;

    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, kClass, "nullString", "()Ljava/lang/String;"));
    // A null result gives a present but empty string, while a failed call gives no value at all.
    // Callers can therefore tell failure from null, but not null from an empty string.
    EXPECT_EQ(JniHelper::callStaticStringMethod(info), std::optional<std::string>(""));
    // The same info is filled again by each lookup, so a call goes to the method that was looked
    // up last.
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, kClass, "yes", "()Z"));
    EXPECT_EQ(JniHelper::callStaticBooleanMethod(info), std::optional<bool>(true));

    LogCapture log;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, kClass, "wrongType", "()Ljava/lang/String;"));
    // The signature promises a String but the answer is an integer. The call counts as failed, and
    // the value is not converted to "3".
    EXPECT_EQ(JniHelper::callStaticStringMethod(info), std::nullopt);
    EXPECT_TRUE(log.contains("result does not match test/Bridge.wrongType"));
}

TEST(JniHelperTest, ArgumentsThatDoNotMatchTheSignatureFailWithoutCalling) {
    FakeJava java;
    java.answer(kClass, "take", "(Ljava/lang/String;I)V");
    JniMethodInfo info;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, kClass, "take", "(Ljava/lang/String;I)V"));

    LogCapture log;
    // The count is right and only the order is wrong, so comparing the number of arguments alone
    // would let this list through.
    const JavaValue swapped[] = {JavaValue::integer(1), JavaValue::string("x")};
    const JavaValue tooFew[] = {JavaValue::string("x")};
    const JavaValue withNull[] = {JavaValue::null(), JavaValue::integer(1)};
    EXPECT_FALSE(JniHelper::callStaticVoidMethod(info, swapped));
    EXPECT_FALSE(JniHelper::callStaticVoidMethod(info, tooFew));
    EXPECT_TRUE(log.contains("arguments do not match test/Bridge.take"));
    // Arguments are checked before the call, so neither of the two bad lists reached the fake.
    EXPECT_EQ(java.count("take"), 0u);
    // A null string is a valid Java argument.
    EXPECT_TRUE(JniHelper::callStaticVoidMethod(info, withNull));
    EXPECT_EQ(java.count("take"), 1u);
}

TEST(JniHelperTest, PendingExceptionIsClearedAndFailsTheCall) {
    FakeJava java;
    // raise registers a method that ends in the named Java exception instead of an answer.
    java.raise(kClass, "explode", "(Ljava/lang/String;)Ljava/lang/String;", "java/lang/IllegalStateException");
    java.answer(kClass, "calm", "()Ljava/lang/String;", JavaValue::string("fine"));
    JniMethodInfo info;

    LogCapture log;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, kClass, "explode", "(Ljava/lang/String;)Ljava/lang/String;"));
    const JavaValue args[] = {JniHelper::newStringUTF("s3cr3t-argument")};
    EXPECT_EQ(JniHelper::callStaticStringMethod(info, args), std::nullopt);
    // The helper has to clear the exception before it returns; left pending, it would spill into
    // the next call on this thread.
    EXPECT_FALSE(platform::JavaRegistry::exceptionCheck());
    EXPECT_TRUE(log.contains("Java exception in test/Bridge.explode"));
    EXPECT_TRUE(log.contains("java/lang/IllegalStateException"));
    // The log gives the method and the exception class. The argument and the exception's own text
    // stay out, as either could carry private data.
    EXPECT_FALSE(log.contains("s3cr3t-argument"));
    EXPECT_FALSE(log.contains("raised by the fake"));

    // The next call starts clean.
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, kClass, "calm", "()Ljava/lang/String;"));
    EXPECT_EQ(JniHelper::callStaticStringMethod(info), std::optional<std::string>("fine"));
}

TEST(JniHelperTest, NativeExceptionInsideAMethodBecomesAJavaException) {
    FakeJava java;
    // The C++ exception is turned into a pending Java exception and then takes the same way as one
    // set with raise: it is cleared, logged and reported as false.
    java.handle(kClass, "throwsNative", "()V", [](const JavaArgs&) -> JavaValue {
        throw std::runtime_error("native failure");
    });
    JniMethodInfo info;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, kClass, "throwsNative", "()V"));
    LogCapture log;
    EXPECT_FALSE(JniHelper::callStaticVoidMethod(info));
    EXPECT_FALSE(platform::JavaRegistry::exceptionCheck());
    EXPECT_TRUE(log.contains("Java exception in test/Bridge.throwsNative"));
}

TEST(JniHelperTest, ExceptionsArePerThread) {
    // No fake is needed here, because the pending exception is kept by the registry itself.
    platform::JavaRegistry::throwException("java/lang/Error", "here");
    // Starts as true, so the test fails if the other thread does not write its result.
    bool seenElsewhere = true;
    std::thread other([&] { seenElsewhere = platform::JavaRegistry::exceptionCheck(); });
    other.join();
    EXPECT_FALSE(seenElsewhere);
    EXPECT_TRUE(platform::JavaRegistry::exceptionCheck());
    // exceptionClear hands back the exception it removes. The call is also needed as cleanup,
    // since the exception would otherwise stay pending on this thread for the tests that follow.
    EXPECT_EQ(platform::JavaRegistry::exceptionClear().className, "java/lang/Error");
    EXPECT_FALSE(platform::JavaRegistry::exceptionCheck());
}

TEST(JniHelperTest, FakeUnregistersEverythingWhenItGoes) {
    {
        // The fake is destroyed at the closing brace, so the checks after it see the registry
        // without it.
        FakeJava java;
        java.answerActivity();
        java.answer(kClass, "ping", "()V");
        EXPECT_TRUE(platform::JavaRegistry::hasClass(kClass));
    }
    LogCapture log;
    EXPECT_FALSE(platform::JavaRegistry::hasClass(kClass));
    JniMethodInfo info;
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, "com/zevolant/game/AppActivity", "intiCrashlytic", "()V"));
}

TEST(JniHelperTest, JavaStringsHoldValidUtf8) {
    struct Case {
        std::string input;
        std::string expected;
    };
    // Bad input is replaced byte by byte with U+FFFD, which is EF BF BD in UTF-8. The cut-off E2
    // 82 gives two of them, the encoded surrogate ED A0 80 gives three and the overlong C0 AF two.
    // The complete four-byte sequence F0 9F 98 80 passes unchanged.
    const Case cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
        {"cut \xE2\x82", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},
        {"surrogate \xED\xA0\x80", "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) EXPECT_EQ(JniHelper::newStringUTF(c.input).asString(), c.expected) << c.input;
}

}  // namespace
