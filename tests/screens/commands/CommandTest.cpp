/*
 * Runs single commands, streams and sequences and checks the order of events by comparing a
 * journal of strings with the expected list. Probe commands write to the journal when they start,
 * end, are undone or are freed, and listeners made by noteDone() add an entry when a group
 * reports. A probe finishes either inside Do() or after a delay on a scene node, so tests with
 * timed probes call advance() and read the journal before and after the due moment. Probes made
 * through the fixture's helpers are listed in `owned`, which frees them, while the groups under
 * test just point at them.
 */
#include "screens/commands/Command.h"
#include "screens/commands/CommandSequence.h"
#include "screens/commands/CommandStream.h"

#include "engine/actions/instant/Call.h"
#include "engine/actions/interval/Delay.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/actions/Sequence.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zv::Command;
using zv::CommandSequence;
using zv::CommandStream;

// Notes its start and end in the journal; finishes inside Do() or, when
// given a duration, from an engine action on the virtual clock.
class ProbeCommand : public Command {
public:
    // Without a clock the probe ends inside Do() and `seconds` has no effect. The journal is held
    // by reference and must outlive the probe.
    ProbeCommand(std::string name, std::vector<std::string>& journal, engine::Node* clock = nullptr,
                 float seconds = 0, int* destroyed = nullptr)
        : name(std::move(name)), journal(journal), clock(clock), seconds(seconds), destroyed(destroyed) {}
    // Counts real deletions, which the "free" entry written by deleteResources() does not prove.
    ~ProbeCommand() override {
        if (destroyed) ++*destroyed;
    }

    void Do() override {
        journal.push_back("start " + name);
        if (!clock) {
            finish();
            return;
        }
        // The callback holds a bare `this`, so a timed probe has to stay alive until its delay has
        // run out.
        clock->runAction(engine::Sequence::create(engine::Delay::create(seconds), engine::Call::create([this] { finish(); })));
    }
    void undo() override { journal.push_back("undo " + name); }
    void deleteResources() override { journal.push_back("free " + name); }

private:
    void finish() {
        // "end" is written before done(), because in a sequence done() starts the next command at
        // once; the other order would put "start b" ahead of "end a".
        journal.push_back("end " + name);
        done();
    }

    std::string name;
    std::vector<std::string>& journal;
    engine::Node* clock;
    float seconds;
    int* destroyed;
};

class CommandTest : public testing_support::EngineFixture {
protected:
    CommandTest() : clock(engine::Node::create()) { scene()->addChild(clock); }
    // The probes are freed in the destructor's body because their deleteResources() still writes
    // to the journal, which is declared last and so is the first member to be destroyed.
    ~CommandTest() override { owned.deleteResources(); }

    // Kept in `owned` so that every probe is freed after the test.
    ProbeCommand* immediate(const std::string& name) { return keep(new ProbeCommand(name, journal)); }
    ProbeCommand* timed(const std::string& name, float seconds) {
        return keep(new ProbeCommand(name, journal, clock, seconds));
    }
    ProbeCommand* keep(ProbeCommand* command) {
        owned.addCommand(command);
        return command;
    }
    zv::Callback noteDone(const std::string& what) {
        return [this, what](void* arg) {
            EXPECT_EQ(nullptr, arg);
            journal.push_back(what);
        };
    }

    engine::Node* clock;
    CommandStream owned;
    std::vector<std::string> journal;
};

// After "a" ends, one command has started and one has finished, yet the stream must not report
// until all three are through.
TEST_F(CommandTest, StreamOfImmediateCommandsIsDoneOnceInsideDoAfterTheLastStarted) {
    CommandStream stream;
    for (const char* name : {"a", "b", "c"}) stream.addCommand(immediate(name));
    stream.setDoneListener(noteDone("stream done"));
    stream.Do();
    journal.push_back("Do returned");
    EXPECT_EQ((std::vector<std::string>{"start a", "end a", "start b", "end b", "start c", "end c", "stream done",
                                        "Do returned"}),
              journal);
}

TEST_F(CommandTest, StreamWaitsForItsAnimatedCommandAndStartsEveryCommandAtOnce) {
    CommandStream stream;
    stream.addCommand(immediate("a"));
    stream.addCommand(timed("b", 0.5f));
    stream.addCommand(immediate("c"));
    stream.setDoneListener(noteDone("stream done"));
    stream.Do();
    EXPECT_EQ((std::vector<std::string>{"start a", "end a", "start b", "start c", "end c"}), journal);
    // 0.45 s is just short of b's 0.5 s, so nothing is added; the next 0.1 s takes the clock to
    // 0.55 s and b's end completes the stream.
    advance(0.45);
    EXPECT_EQ(5u, journal.size());
    advance(0.1);
    EXPECT_EQ((std::vector<std::string>{"start a", "end a", "start b", "start c", "end c", "end b", "stream done"}),
              journal);
}

TEST_F(CommandTest, SequenceStartsEachCommandFromTheEndOfThePreviousOne) {
    CommandSequence sequence;
    sequence.addCommand(immediate("a"));
    sequence.addCommand(timed("b", 0.5f));
    sequence.addCommand(immediate("c"));
    sequence.setDoneListener(noteDone("sequence done"));
    sequence.Do();
    // c is immediate, but it may not start while b is running, so the journal stops at three
    // entries.
    EXPECT_EQ((std::vector<std::string>{"start a", "end a", "start b"}), journal);
    advance(0.45);
    EXPECT_EQ(3u, journal.size());
    advance(0.1);
    EXPECT_EQ((std::vector<std::string>{"start a", "end a", "start b", "end b", "start c", "end c", "sequence done"}),
              journal);
}

TEST_F(CommandTest, SequenceOfImmediateCommandsCompletesInsideDo) {
    CommandSequence sequence;
    for (const char* name : {"a", "b"}) sequence.addCommand(immediate(name));
    sequence.setDoneListener(noteDone("sequence done"));
    sequence.Do();
    journal.push_back("Do returned");
    EXPECT_EQ((std::vector<std::string>{"start a", "end a", "start b", "end b", "sequence done", "Do returned"}),
              journal);
}

TEST_F(CommandTest, SequenceOfOneIsDoneWhenItsCommandIs) {
    CommandSequence sequence;
    sequence.addCommand(timed("a", 0.25f));
    sequence.setDoneListener(noteDone("sequence done"));
    sequence.Do();
    advance(0.2);
    EXPECT_EQ((std::vector<std::string>{"start a"}), journal);
    advance(0.1);
    EXPECT_EQ((std::vector<std::string>{"start a", "end a", "sequence done"}), journal);
}

// With no command to call back, a group has to report from Do() itself, or its listener would wait
// for ever.
TEST_F(CommandTest, EmptyStreamAndSequenceAreDoneAtOnce) {
    CommandStream stream;
    CommandSequence sequence;
    stream.setDoneListener(noteDone("stream done"));
    sequence.setDoneListener(noteDone("sequence done"));
    stream.Do();
    sequence.Do();
    EXPECT_EQ((std::vector<std::string>{"stream done", "sequence done"}), journal);
}

// The second run must count from nothing again. "a" ends at once and b after 0.2 s, so `runs` is
// still 1 after 0.1 s and reaches 2 after 0.3 s.
TEST_F(CommandTest, StreamRunTwiceReportsOncePerRun) {
    CommandStream stream;
    stream.addCommand(immediate("a"));
    stream.addCommand(timed("b", 0.2f));
    int runs = 0;
    stream.setDoneListener([&runs](void*) { ++runs; });
    stream.Do();
    advance(0.3);
    EXPECT_EQ(1, runs);
    stream.Do();
    advance(0.1);
    EXPECT_EQ(1, runs);
    advance(0.2);
    EXPECT_EQ(2, runs);
    advance(1.0);
    EXPECT_EQ(2, runs);
}

TEST_F(CommandTest, StreamInsideSequenceAndSequenceInsideStream) {
    auto* inner = new CommandStream();
    inner->addCommand(timed("x", 0.2f));
    inner->addCommand(timed("y", 0.4f));
    auto* sequence = new CommandSequence();
    sequence->addCommand(inner);
    sequence->addCommand(immediate("z"));
    CommandStream outer;
    outer.addCommand(sequence);
    outer.addCommand(immediate("w"));
    outer.setDoneListener(noteDone("outer done"));
    outer.Do();
    // At 0.3 s x has ended and y, due at 0.4 s, holds back z. At 0.5 s y's end has finished
    // `inner`, which starts z, which finishes the sequence and then `outer`.
    advance(0.3);
    EXPECT_EQ((std::vector<std::string>{"start x", "start y", "start w", "end w", "end x"}), journal);
    advance(0.2);
    EXPECT_EQ((std::vector<std::string>{"start x", "start y", "start w", "end w", "end x", "end y", "start z",
                                        "end z", "outer done"}),
              journal);
    // x, y and z are freed through `owned`, so the groups are emptied with clear();
    // deleteResources() would delete the probes here and again in the fixture's destructor.
    inner->clear();
    sequence->clear();
    delete sequence;
    delete inner;
}

TEST_F(CommandTest, DeleteResourcesFreesNestedCommandsOnceAndEmptiesTheLists) {
    int destroyed = 0;
    auto* sequence = new CommandSequence();
    // These probes bypass keep(), since stream.deleteResources() deletes them itself.
    sequence->addCommand(new ProbeCommand("s1", journal, nullptr, 0, &destroyed));
    sequence->addCommand(new ProbeCommand("s2", journal, nullptr, 0, &destroyed));
    CommandStream stream;
    stream.addCommand(new ProbeCommand("a", journal, nullptr, 0, &destroyed));
    stream.addCommand(sequence);
    stream.deleteResources();
    EXPECT_EQ(3, destroyed);
    EXPECT_EQ((std::vector<std::string>{"free a", "free s1", "free s2"}), journal);
    EXPECT_TRUE(stream.getCommands().empty());
    EXPECT_EQ(nullptr, stream.getFirst());
    EXPECT_EQ(nullptr, stream.getLast());
}

TEST_F(CommandTest, UndoRunsBackwardsInAStreamAndNotAtAllInASequence) {
    CommandStream stream;
    CommandSequence sequence;
    for (const char* name : {"a", "b"}) stream.addCommand(immediate(name));
    sequence.addCommand(immediate("c"));
    stream.addCommand(&sequence);
    // Undo works back from the last command: the sequence first, which leaves c alone, then b,
    // then a.
    stream.undo();
    // The sequence lives on the stack, so the stream is emptied with clear(), which drops the
    // pointer without deleting it.
    stream.clear();
    EXPECT_EQ((std::vector<std::string>{"undo b", "undo a"}), journal);
}

TEST_F(CommandTest, DoneWithoutListenerDoesNothingAndListenerIsReplaced) {
    ProbeCommand command("a", journal);
    command.done();
    command.setDoneListener(noteDone("first"));
    command.setDoneListener(noteDone("second"));
    command.done();
    EXPECT_EQ((std::vector<std::string>{"second"}), journal);
}

TEST_F(CommandTest, FirstAndLastFollowTheOrderOfAdding) {
    CommandStream stream;
    Command* a = immediate("a");
    Command* b = immediate("b");
    stream.addCommand(a);
    stream.addCommand(b);
    EXPECT_EQ(a, stream.getFirst());
    EXPECT_EQ(b, stream.getLast());
    stream.clear();
    EXPECT_TRUE(stream.getCommands().empty());
}

}  // namespace
