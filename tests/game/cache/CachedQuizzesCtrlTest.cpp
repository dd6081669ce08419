/*
 * Checks a stock of quizzes kept as a JSON list on disk, with its pictures in a folder beside it.
 * Tests write the list as text, reset the singleton so that it reads that text, act on the stock,
 * and then compare the stored text exactly. The helpers therefore build JSON with a fixed key
 * order and no spaces, matching what the stock writes. Resetting again after a change shows that
 * the saved list alone is enough to restore the stock.
 */
#include "game/cache/CachedQuizzesCtrl.h"

#include "core/config/Files.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A quiz reply with one question per pair of picture URLs.
std::string quizReply(const std::string& id, const std::vector<std::pair<std::string, std::string>>& pictures) {
    // id is pasted in unquoted, so the caller picks its JSON type: "1" becomes a number and
    // "\"2\"" a string. Nothing is escaped, so the URLs must not contain quotes or backslashes. No
    // pairs give an empty question list.
    std::string questions;
    for (const auto& [question, answer] : pictures) {
        if (!questions.empty()) questions += ",";
        questions += R"({"questionImage":")" + question + R"(","answerImage":")" + answer + R"("})";
    }
    return R"({"quiz":{"id":)" + id + R"(,"timeout":15000,"questions":[)" + questions + "]}}";
}

// The entry's own id is a JSON string even where the reply inside it holds a number, so lookups by
// text work for both kinds.
std::string entry(const std::string& id, int isCached, const std::string& reply) {
    return R"({"id":")" + id + R"(","isCached":)" + std::to_string(isCached) + R"(,"quizData":)" + reply + "}";
}

// A gif and an empty answer, neither of which counts as a picture of the quiz.
const std::string kQuiz1 = quizReply("1", {{"https://h/p/a.jpg", "https://h/p/b.png"}, {"https://h/p/anim.gif", ""}});
// Its id is a string, and it shares one picture with the third quiz.
const std::string kQuiz2 = quizReply("\"2\"", {{"https://h/p/shared.jpg", "https://h/p/c.jpg"}});
// Awkward names: "..", a URL that ends in a slash and so has an empty name, and a bare name
// without any slash.
const std::string kQuiz3 = quizReply("3", {{"https://h/p/shared.jpg", "https://h/p/.."}, {"https://h/p/", "d.jpg"}});

class CachedQuizzesCtrlTest : public testing_support::EngineFixture {
protected:
    zv::CachedQuizzesCtrl* stock() { return zv::CachedQuizzesCtrl::getInstance(); }
    zv::Files* files() { return zv::Files::getInstance(); }

    // The stock file as it is on disk, and the stock read back into the
    // list the way a restart reads it.
    std::string file() { return files()->readStringFromFile(zv::CachedQuizzesCtrl::kFileName); }
    void restartWith(const std::string& text) {
        // Written before the reset, so that the stock used afterwards is read from this text.
        files()->writeStringToFile(text, zv::CachedQuizzesCtrl::kFileName);
        zv::CachedQuizzesCtrl::resetForTests();
    }
    // The file equals the list: reading it again gives the same entries.
    void expectFileIsTheList(const std::string& expected) {
        EXPECT_EQ(file(), expected);
        zv::CachedQuizzesCtrl::resetForTests();
        // Loading alone must not alter what is stored.
        EXPECT_EQ(file(), expected);
        // This asks whether the list has entries, not whether one is marked: a list whose only
        // entry has isCached 0 still gives true.
        EXPECT_EQ(stock()->isQuizesCached(), expected != "[]");
    }
    void makePictures(const std::vector<std::string>& names) {
        // The content is no real image; these tests look only at whether the file exists.
        for (const auto& name : names) files()->writeStringToFile("pixels", "quizes/" + name);
    }
    bool picture(const std::string& name) { return fs::exists(files()->getFullPath("quizes/" + name)); }
};

TEST_F(CachedQuizzesCtrlTest, FilesThatHoldNoListReadAsAnEmptyStockReplacedAtTheNextSave) {
    const struct {
        const char* name;
        const char* text;  // null: no file
    } cases[] = {
        {"missing", nullptr}, {"empty", ""}, {"empty list", "[]"}, {"corrupt", "[{\"id\":\"1\""},
        {"an object", "{\"id\":\"1\"}"}, {"a number", "42"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case ended with a saved "[]", so the file is removed to make "missing"
        // true.
        files()->removeFile(zv::CachedQuizzesCtrl::kFileName);
        if (c.text) {
            restartWith(c.text);
        } else {
            zv::CachedQuizzesCtrl::resetForTests();
        }
        EXPECT_TRUE(fs::is_directory(files()->getFullPath("quizes")));
        EXPECT_FALSE(stock()->isQuizesCached());
        EXPECT_EQ(stock()->getCachedQuiz().getJSONString(), "{}");
        EXPECT_EQ(stock()->getQuiz("1").getJSONString(), "{}");
        // No such quiz exists, but the call still saves, which replaces unreadable content with an
        // empty list.
        stock()->quizCached("1");
        EXPECT_EQ(file(), "[]");
    }
    EXPECT_TRUE(log().contains("CachedQuizzesCtrl::loadFromFile: error load"));
}

TEST_F(CachedQuizzesCtrlTest, LookupAndMarkingRewriteTheFileAfterEachStep) {
    const std::string list = "[" + entry("1", 0, kQuiz1) + "," + entry("2", 1, kQuiz2) + "]";
    restartWith(list);
    EXPECT_TRUE(stock()->isQuizesCached());
    rapidjson::Document first;
    // The first entry is returned although its isCached is 0 and the second one's is 1: position
    // decides here, not the mark.
    first.Parse(stock()->getCachedQuiz().getJSONString().c_str());
    EXPECT_EQ(first["quiz"]["id"].GetInt(), 1);
    EXPECT_EQ(first["quiz"]["timeout"].GetInt(), 15000);
    EXPECT_NE(stock()->getQuiz("2").getJSONString().find("shared.jpg"), std::string::npos);
    // Ids are compared as text, so "02" does not find "2".
    EXPECT_EQ(stock()->getQuiz("02").getJSONString(), "{}");

    // A copy: changing it leaves the stock alone.
    zv::ApiObject copy = stock()->getQuiz("1");
    copy["quiz"]["id"] = 9;
    EXPECT_EQ(stock()->getQuiz("1").getJSONString().find("\"id\":9"), std::string::npos);

    stock()->quizCached("1");
    expectFileIsTheList("[" + entry("1", 1, kQuiz1) + "," + entry("2", 1, kQuiz2) + "]");
    // An unknown id changes nothing in the list.
    stock()->quizCached("7");
    expectFileIsTheList("[" + entry("1", 1, kQuiz1) + "," + entry("2", 1, kQuiz2) + "]");

    // An update hands in a newer reply of a stocked quiz, uncached until
    // its pictures are in.
    const std::string newer = quizReply("\"2\"", {{"https://h/p/e.jpg", ""}});
    zv::ApiObject reply;
    reply.parseJSON(newer);
    // The entry is found by the id inside the reply; its data is replaced and its mark goes from 1
    // to 0, while its place in the list stays.
    stock()->setReplaceQuiz(reply, 0);
    expectFileIsTheList("[" + entry("1", 1, kQuiz1) + "," + entry("2", 0, newer) + "]");
    zv::ApiObject stranger;
    stranger.parseJSON(quizReply("5", {}));
    // A reply whose id is not in stock is not added.
    stock()->setReplaceQuiz(stranger, 1);
    expectFileIsTheList("[" + entry("1", 1, kQuiz1) + "," + entry("2", 0, newer) + "]");
    EXPECT_TRUE(log().contains("CachedQuizzesCtrl::setQuizUncached"));
}

TEST_F(CachedQuizzesCtrlTest, RemovalDeletesOnlyPicturesNoOtherQuizUses) {
    restartWith("[" + entry("1", 1, kQuiz1) + "," + entry("2", 1, kQuiz2) + "," + entry("3", 0, kQuiz3) + "]");
    makePictures({"a.jpg", "b.png", "anim.gif", "shared.jpg", "c.jpg", "d.jpg"});
    // Lies in the parent of the picture folder, where a deletion through ".." would reach.
    files()->writeStringToFile("keep", "outside.txt");

    // Quiz 1's jpg and png go; the gif and the empty entry are not its to delete.
    stock()->removeQuiz("1");
    EXPECT_FALSE(picture("a.jpg"));
    EXPECT_FALSE(picture("b.png"));
    EXPECT_TRUE(picture("anim.gif"));
    expectFileIsTheList("[" + entry("2", 1, kQuiz2) + "," + entry("3", 0, kQuiz3) + "]");

    // Quiz 3 still lists shared.jpg.
    stock()->removeQuiz("2");
    EXPECT_TRUE(picture("shared.jpg"));
    EXPECT_FALSE(picture("c.jpg"));
    expectFileIsTheList("[" + entry("3", 0, kQuiz3) + "]");

    // Removing a quiz that is already gone leaves the list as it was.
    stock()->removeQuiz("2");
    expectFileIsTheList("[" + entry("3", 0, kQuiz3) + "]");

    // Its ".." and empty names never reach the folder or its parent.
    stock()->removeAll();
    EXPECT_FALSE(picture("shared.jpg"));
    EXPECT_FALSE(picture("d.jpg"));
    // The gif outlives even the removal of every quiz, as no quiz counts it among its pictures.
    EXPECT_TRUE(picture("anim.gif"));
    EXPECT_TRUE(fs::is_directory(files()->getFullPath("quizes")));
    EXPECT_TRUE(fs::exists(files()->getFullPath("outside.txt")));
    expectFileIsTheList("[]");
    stock()->removeAll();
    expectFileIsTheList("[]");
    // One quiz was left at the first removeAll and none at the second.
    EXPECT_TRUE(log().contains("quiz size 1"));
    EXPECT_TRUE(log().contains("quiz size 0"));
}

TEST_F(CachedQuizzesCtrlTest, PicturesAreTakenInQuestionOrderWithoutGifs) {
    rapidjson::Document reply;
    reply.Parse(kQuiz3.c_str());
    // Question picture first, then answer picture, each cut to what follows the last slash. ".."
    // and the empty name are still listed here, so whoever deletes by this list has to skip them.
    EXPECT_EQ(zv::CachedQuizzesCtrl::pictureFiles(reply), (std::vector<std::string>{"shared.jpg", "..", "", "d.jpg"}));
    reply.Parse(kQuiz1.c_str());
    // An entirely empty URL gives no name at all, unlike a URL ending in a slash, which gives an
    // empty one.
    EXPECT_EQ(zv::CachedQuizzesCtrl::pictureFiles(reply), (std::vector<std::string>{"a.jpg", "b.png"}));
    // Questions that are not an array count as no pictures.
    reply.Parse(R"({"quiz":{"id":1,"questions":"none"}})");
    EXPECT_TRUE(zv::CachedQuizzesCtrl::pictureFiles(reply).empty());
}

}  // namespace
