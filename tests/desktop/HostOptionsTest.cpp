/*
 * Turns argument lists into a HostOptions through host::parseHostOptions and checks either the
 * values it stored or the refusal it gave. The tests reach the parser through one helper, which
 * puts the program name in front as a real command line has it. Accepted lists fill the struct,
 * and its framesToRun and screenshotAtFrame then turn seconds into frame counts from the length of
 * a frame that the caller passes in. Refused lists must return false and leave a reason in the
 * error text.
 */
#include "desktop/HostOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The list is taken by value so that the program name can be inserted at index 0 without touching
// the caller's copy. No null pointer follows the last argument here, so the parser has to stop at
// the count it is given.
bool parse(std::vector<const char*> args, host::HostOptions& options, std::string& error) {
    args.insert(args.begin(), "zevolant");
    return host::parseHostOptions(static_cast<int>(args.size()), args.data(), options, error);
}

}  // namespace

TEST(HostOptionsTest, DefaultsWithoutArguments) {
    host::HostOptions options;
    std::string error;
    ASSERT_TRUE(parse({}, options, error));
    EXPECT_EQ(options.frameWidth, 1080);
    EXPECT_EQ(options.frameHeight, 1920);
    EXPECT_FALSE(options.headless);  // a window when a display is reachable
    EXPECT_TRUE(options.writablePath.empty());
    EXPECT_EQ(options.dpi, 160);
    EXPECT_EQ(options.renderThreads, 0);  // the renderer's own choice
    EXPECT_EQ(options.frameReportSeconds, 0);  // no frame report
    // With no limit given the run is open-ended, yet framesToRun still answers with a fixed
    // default. A caller that wants the open-ended run therefore has to ask runsUntilClosed first.
    // The -1 below stands for no screenshot, since 0 and up could be frame numbers.
    EXPECT_TRUE(options.runsUntilClosed());
    EXPECT_EQ(options.screenshotAtFrame(1.0 / 60), -1);
    EXPECT_EQ(options.framesToRun(1.0 / 60), host::HostOptions::kDefaultFrames);
}

TEST(HostOptionsTest, EveryOptionIsRead) {
    host::HostOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--frame-size", "1440x2560", "--writable", "/tmp/w", "--resources", "/opt/app", "--seconds",
                       "2.5", "--headless", "--server", "127.0.0.1:18443", "--ca-file", "/tmp/ca.pem", "--dpi", "320",
                       "--render-threads", "3", "--frame-report", "2.5"},
                      options, error))
        << error;
    EXPECT_EQ(options.frameWidth, 1440);
    EXPECT_EQ(options.frameHeight, 2560);
    EXPECT_EQ(options.writablePath, "/tmp/w");
    EXPECT_EQ(options.resourceRoot, "/opt/app");
    EXPECT_EQ(options.serverAddress, "127.0.0.1:18443");
    EXPECT_EQ(options.caFile, "/tmp/ca.pem");
    EXPECT_EQ(options.dpi, 320);
    EXPECT_EQ(options.renderThreads, 3);
    EXPECT_EQ(options.frameReportSeconds, 2.5);
    EXPECT_TRUE(options.headless);
    // 2.5 seconds at 1/60 second a frame make 150 frames. Giving a length also ends the open-ended
    // mode, which the last line of this block checks.
    EXPECT_EQ(options.framesToRun(1.0 / 60), 150);
    EXPECT_FALSE(options.runsUntilClosed());

    host::HostOptions shot;
    ASSERT_TRUE(parse({"--screenshot", "/tmp/a.png", "--screenshot-at", "0.5", "--window-scale", "0.5", "--show",
                       "HomeScreenState"},
                      shot, error))
        << error;
    EXPECT_EQ(shot.screenshotPath, "/tmp/a.png");
    // 0.5 seconds at 1/60 second a frame is frame 30. The exact comparison of the scale below
    // holds because 0.5 has an exact binary form.
    EXPECT_EQ(shot.screenshotAtFrame(1.0 / 60), 30);
    EXPECT_EQ(shot.windowScale, 0.5f);
    EXPECT_EQ(shot.showState, "HomeScreenState");
    // The script options get a parse of their own because --script is refused together with --show
    // or --screenshot, as the table of bad options shows.
    host::HostOptions scripted;
    ASSERT_TRUE(parse({"--script", "/tmp/path.zvs", "--shot-dir", "/tmp/shots", "--server", "127.0.0.1:1"}, scripted,
                      error))
        << error;
    EXPECT_EQ(scripted.scriptPath, "/tmp/path.zvs");
    EXPECT_EQ(scripted.shotFolder, "/tmp/shots");
    // Parsed into the object that already holds a screenshot time of 0.5 seconds: the explicit
    // frame 7 is the answer, not the 30 from before.
    ASSERT_TRUE(parse({"--screenshot-frame", "7"}, shot, error));
    EXPECT_EQ(shot.screenshotAtFrame(1.0 / 60), 7);

    // Zero is a valid frame count and not the same as leaving the option out: 9 seconds would be
    // 540 frames, but the answer is 0.
    ASSERT_TRUE(parse({"--frames", "0", "--seconds", "9"}, options, error));
    EXPECT_EQ(options.framesToRun(1.0 / 60), 0);  // frames win over seconds

    host::HostOptions help;
    // Asking for help counts as a successful parse, so a caller has to look at helpRequested and
    // not only at the return value.
    ASSERT_TRUE(parse({"--help"}, help, error));
    EXPECT_TRUE(help.helpRequested);
    EXPECT_NE(host::hostUsage("zevolant").find("--frame-size"), std::string::npos);
}

TEST(HostOptionsTest, BadOptionsAreRefusedWithAReason) {
    // Each row is one whole command line. The rows cover a missing or empty value, text that is no
    // number, numbers out of range, trailing characters such as 12x34x, and options that exclude
    // each other. A thread count of 0 is refused when typed, although 0 is the default that leaves
    // the choice to the renderer; 65 is refused as too many.
    const std::vector<std::vector<const char*>> cases = {
        {"--frame-size"},           {"--frame-size", "1080"},   {"--frame-size", "0x100"},
        {"--frame-size", "10x-5"},  {"--frame-size", "12x34x"}, {"--frame-size", "axb"},
        {"--frames", "-1"},         {"--frames", "3.5"},        {"--seconds", "0"},
        {"--seconds", "soon"},      {"--seconds", "inf"},       {"--writable"},
        {"--bogus"},                {"--server"},               {"--server", ""},
        {"--server", "https://x"},  {"--server", "a b"},        {"--ca-file"},
        {"--desktop-settings"},     {"--referrer"},             {"--referrer", "=text"},
        {"--referrer", "no-equals"}, {"--open-notification"},
        {"--dpi"},                  {"--dpi", "0"},             {"--dpi", "-160"},
        {"--dpi", "1.5"},
        {"--render-threads"},       {"--render-threads", "0"},  {"--render-threads", "65"},
        {"--render-threads", "two"},
        {"--frame-report"},         {"--frame-report", "0"},    {"--frame-report", "-3"},
        {"--frame-report", "soon"}, {"--frame-report", "nan"},  {"--frame-report", "100000"},
        {"--screenshot"},           {"--screenshot", ""},       {"--screenshot-frame", "0"},
        {"--screenshot-at", "-1"},  {"--window-scale", "0"},    {"--window-scale", "big"},
        {"--show"},                 {"--show", ""},
        {"--script"},               {"--script", ""},           {"--shot-dir"},
        {"--shot-dir", ""},         {"--script", "a.zvs", "--show", "HomeScreenState"},
        {"--script", "a.zvs", "--frames", "3"},                 {"--script", "a.zvs", "--screenshot", "a.png"},
        {"--script", "a.zvs", "--frame-report", "5"},
    };
    for (const auto& args : cases) {
        // The label holds at most the first two arguments, so the rows that combine --script with
        // another option share one label. The size test keeps rows with a single argument from
        // reading past their end.
        SCOPED_TRACE(args[0] + std::string(" ") + (args.size() > 1 ? args[1] : ""));
        // Fresh objects for each row, so that a reason left by an earlier row can't pass for this
        // one's.
        host::HostOptions options;
        std::string error;
        EXPECT_FALSE(parse(args, options, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(HostOptionsTest, DesktopSettingsReferrersAndTheOpeningNotificationAreRead) {
    host::HostOptions options;
    std::string error;
    // A referrer is split at its first equals sign: utm_term=a=b gives the key utm_term and the
    // text a=b. An empty text is accepted, while an empty key or a missing equals sign is refused.
    // Repeated options add up in the order given.
    ASSERT_TRUE(parse({"--desktop-settings", "/tmp/s.json", "--referrer", "utm_source=mail", "--referrer",
                       "utm_term=a=b", "--referrer", "empty=", "--open-notification", "{\"command\":\"x\"}"},
                      options, error))
        << error;
    EXPECT_EQ(options.desktopSettingsFile, "/tmp/s.json");
    EXPECT_EQ(options.referrers, (std::vector<std::pair<std::string, std::string>>{
                                     {"utm_source", "mail"}, {"utm_term", "a=b"}, {"empty", ""}}));
    EXPECT_EQ(options.openNotificationData, std::optional<std::string>("{\"command\":\"x\"}"));
    EXPECT_NE(host::hostUsage("zevolant").find("--desktop-settings"), std::string::npos);
    EXPECT_NE(host::hostUsage("zevolant").find("--frame-report S"), std::string::npos);
}
