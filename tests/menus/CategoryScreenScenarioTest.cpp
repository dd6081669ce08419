/*
 * Checks when the category preferences stored in a file are sent to the server and what the file
 * holds afterwards. Each test writes the file, calls sendLog(), waits for the answer or for things
 * to settle, and reads the file again. A success leaves "{}", a failed call leaves the request in
 * place, and a change made while a call is under way outlives its answer.
 */
#include "account/AccountFixture.h"

#include "core/config/Files.h"
#include "menus/CategoryScreenScenario.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using account_test::AccountFixture;
using zv::CategoryScreenScenario;

class CategoryScreenScenarioTest : public AccountFixture {
protected:
    std::string file() const { return zv::Files::getInstance()->readStringFromFile(CategoryScreenScenario::kFileName); }
    void store(const std::string& text) { writeFile(CategoryScreenScenario::kFileName, text); }

    CategoryScreenScenario scenario{api};
};

TEST_F(CategoryScreenScenarioTest, TheStoredPreferencesAreSentOnceAndTheFileEmptied) {
    const std::string request = R"({"sid":")" + sid + R"(","data":[{"name":"Science","subcategories":[{"preference":0.5,"name":"Space","id":3}]}]})";
    store(request);
    scenario.sendLog();
    ASSERT_TRUE(answered("Game.setCategoriesPreferences", 1));
    EXPECT_EQ(file(), "{}");
    rapidjson::Document sent = args(server.requests("Game.setCategoriesPreferences").at(0));
    EXPECT_STREQ(sent["data"][0]["subcategories"][0]["name"].GetString(), "Space");
    // "{}" holds nothing to send.
    scenario.sendLog();
    // Gives a second request time to arrive, as the count would otherwise be read too early to
    // rule one out.
    settle();
    EXPECT_EQ(server.count("Game.setCategoriesPreferences"), 1u);
}

TEST_F(CategoryScreenScenarioTest, NothingIsSentForShortOrDamagedFilesAndAFailureKeepsTheFile) {
    // Short files hold nothing; damaged ones are emptied so they stop failing.
    for (const auto& c : std::vector<std::pair<std::string, std::string>>{
             {"", ""}, {"{}", "{}"}, {"[1]", "{}"}, {"{\"sid\":", "{}"}}) {
        SCOPED_TRACE(c.first);
        store(c.first);
        scenario.sendLog();
        settle();
        EXPECT_EQ(server.count("Game.setCategoriesPreferences"), 0u);
        // The second of each pair is the file expected afterwards: the empty file stays empty,
        // while "[1]" and the cut-off object become "{}".
        EXPECT_EQ(file(), c.second);
    }
    EXPECT_TRUE(log().contains("CategoryScreenScenario sendLog: category-log file possibly corrupted"));

    const std::string request = R"({"sid":")" + sid + R"(","data":[]})";
    store(request);
    // The status 500 makes the call fail, so the request has to stay in the file for a later
    // sendLog().
    ASSERT_TRUE(server.replyStatus("Game.setCategoriesPreferences", 500));
    scenario.sendLog();
    ASSERT_TRUE(answered("Game.setCategoriesPreferences", 1));
    EXPECT_EQ(file(), request);
}

TEST_F(CategoryScreenScenarioTest, AChangeWrittenDuringTheSendStaysForTheNext) {
    store(R"({"sid":")" + sid + R"(","data":[]})");
    // Keeps the answer back, so that the file can change between the request and its reply.
    ASSERT_TRUE(server.hold("Game.setCategoriesPreferences"));
    scenario.sendLog();
    ASSERT_TRUE(waitForRequests("Game.setCategoriesPreferences", 1));
    const std::string newer = R"({"sid":")" + sid + R"(","data":[{"name":"Art"}]})";
    store(newer);
    // Told after the new text is stored and before the answer is released, so the scenario knows
    // of the change when the reply arrives.
    scenario.setEdited();
    server.release("Game.setCategoriesPreferences");
    ASSERT_TRUE(answered("Game.setCategoriesPreferences", 1));
    EXPECT_EQ(file(), newer);
}

}  // namespace
