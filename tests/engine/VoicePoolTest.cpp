/*
 * Checks how voices move between the pool's free and active lists, and how a channel maps notes to
 * them. The first tests call a bare pool directly; the later ones mostly queue note and pedal
 * events on a TestChannel and let play dispatch them in one rendered frame. Both lists grow at the
 * head, so the free list hands out the last voice added first and the active list runs from newest
 * to oldest. The expected ids follow from this: in a channel of 4 voices the first note gets voice
 * 3, the next voice 2.
 */
#include "TestChannel.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

using SynthBase::Voice;
using SynthBase::VoicePool;

namespace
{

// Works for either list, as both are chained through getNext. The result runs from head to tail,
// so tests can compare the order as well as the contents.
std::vector<Voice*> listFrom (Voice* head)
{
    std::vector<Voice*> list;
    for (Voice* v = head; v != nullptr; v = v->getNext())
        list.push_back (v);
    return list;
}

/** Checks both lists' links and flags and that together they hold every voice once. */
void expectConsistent (const VoicePool& pool)
{
    size_t total = 0;
    for (const bool free : { true, false })
    {
        // Starting from null also checks that the head has no predecessor.
        Voice* previous = nullptr;
        for (Voice* v = free ? pool.getFreeHead() : pool.getActiveHead(); v != nullptr; v = v->getNext())
        {
            EXPECT_EQ (previous, v->getPrevious());
            EXPECT_EQ (free, v->isInFreeList());
            previous = v;
            ++total;
        }
    }
    // A voice lost from both lists would make the total fall short. One reachable from both would
    // fail the flag check in one of them.
    EXPECT_EQ (pool.getVoices().size(), total);
}

/** A pool of `count` test voices without a channel, ids 0..count-1 in the order added. */
struct PoolOf
{
    // The voices have no channel, so these tests may only use calls that do not look at one.
    explicit PoolOf (int count)
    {
        for (int i = 0; i < count; ++i)
        {
            voices.push_back (new TestVoice (nullptr, i));
            pool.addVoice (voices.back());
        }
    }
    VoicePool pool;
    std::vector<TestVoice*> voices;  // owned by the pool
};

// Queues the event directly, bypassing TestChannel::noteOn, so nothing is added to its calls. The
// handler passes 100 + note to voice parameter 0, so note 60 shows up as a frequency of 160, and
// 0.5 as the velocity.
void noteOn (TestChannel& channel, int note, int time = 0)
{
    channel.queueEvent ({ SynthBase::noteOn, time, note, 100.0 + note, 0.5 });
}

void noteOff (TestChannel& channel, int note, int time = 0)
{
    channel.queueEvent ({ SynthBase::noteOff, time, note, 100.0 + note, 1.0 });
}

void pedal (TestChannel& channel, float value, int time = 0)
{
    channel.queueEvent ({ SynthBase::sustain, time, 0, static_cast<double> (value), 0.0 });
}

/** Dispatches everything queued in one frame. */
void play (TestChannel& channel)
{
    // Events at time 0 are handled before the voices render in the same frame, so a voice with
    // releaseFrames at 0 can be stopped and finish within one call.
    channel.beginBlock (0);
    channel.render (0);
}

}  // namespace

// ---- The pool on its own ----

TEST (VoicePool, AddedVoicesWaitOnTheFreeListAndTheLastAddedIsTakenFirst)
{
    PoolOf p (3);
    EXPECT_EQ ((std::vector<Voice*>{ p.voices[2], p.voices[1], p.voices[0] }), listFrom (p.pool.getFreeHead()));
    EXPECT_EQ (nullptr, p.pool.getActiveHead());
    expectConsistent (p.pool);

    EXPECT_EQ (p.voices[2], p.pool.takeVoice());
    EXPECT_EQ (p.voices[1], p.pool.takeVoice());
    // Each voice taken goes to the active head, so the order is the reverse of the order of
    // taking.
    EXPECT_EQ ((std::vector<Voice*>{ p.voices[1], p.voices[2] }), listFrom (p.pool.getActiveHead()));
    EXPECT_EQ ((std::vector<Voice*>{ p.voices[0] }), listFrom (p.pool.getFreeHead()));
    expectConsistent (p.pool);
}

TEST (VoicePool, AReleasedVoiceGoesToTheFreeHeadAndIsTheNextOneTaken)
{
    PoolOf p (3);
    Voice* a = p.pool.takeVoice();
    Voice* b = p.pool.takeVoice();
    Voice* c = p.pool.takeVoice();
    p.pool.releaseVoice (b);  // from the middle of the active list
    expectConsistent (p.pool);
    // The active list was c, b, a; taking out the middle must join c and a in both directions.
    EXPECT_EQ ((std::vector<Voice*>{ c, a }), listFrom (p.pool.getActiveHead()));
    EXPECT_EQ (b, p.pool.getFreeHead());
    p.pool.releaseVoice (c);  // the head
    p.pool.releaseVoice (a);  // the tail, now the only one
    expectConsistent (p.pool);
    EXPECT_EQ (nullptr, p.pool.getActiveHead());
    // a was released last, so it is at the free head.
    EXPECT_EQ (a, p.pool.takeVoice());
}

TEST (VoicePool, WithNoFreeVoiceTheOldestReleasedVoiceIsStolenAndMovedToTheActiveHead)
{
    PoolOf p (4);
    std::vector<Voice*> taken;
    for (int i = 0; i < 4; ++i)
    {
        taken.push_back (p.pool.takeVoice());
        // No handler starts the voices here, so the test marks them as held itself.
        static_cast<TestVoice*> (taken.back())->held = true;
    }
    // Active, newest first: taken[3], [2], [1], [0]. Release [2] and [1]: [1] is the older.
    static_cast<TestVoice*> (taken[2])->held = false;
    static_cast<TestVoice*> (taken[1])->held = false;
    // The oldest voice, taken[0], is passed over because it is still held. Among the released ones
    // age decides, so taken[1] goes before taken[2] and moves from its place in the list to the
    // head.
    EXPECT_EQ (taken[1], p.pool.takeVoice());
    EXPECT_EQ ((std::vector<Voice*>{ taken[1], taken[3], taken[2], taken[0] }), listFrom (p.pool.getActiveHead()));
    EXPECT_EQ (0, static_cast<TestVoice*> (taken[1])->stops) << "the pool does not stop a stolen voice";
    expectConsistent (p.pool);
}

TEST (VoicePool, WithEveryActiveVoiceHeldTheOldestIsStolen)
{
    PoolOf p (3);
    for (int i = 0; i < 3; ++i)
        static_cast<TestVoice*> (p.pool.takeVoice())->held = true;
    // voices[2] was added last, so it was taken first and is now at the active tail.
    Voice* oldest = p.voices[2];
    EXPECT_EQ (oldest, p.pool.takeVoice());
    EXPECT_EQ (oldest, p.pool.getActiveHead());
    // Stealing only reorders the active list; the free list stays empty.
    EXPECT_EQ (nullptr, p.pool.getFreeHead());
    expectConsistent (p.pool);
}

TEST (VoicePool, AnEmptyPoolHasNothingToTake)
{
    VoicePool pool;
    EXPECT_EQ (nullptr, pool.takeVoice());
}

// ---- Note allocation through the channel ----

TEST (VoicePool, TheFirstNoteGetsTheLastVoiceAdded)
{
    TestChannel channel (32);
    noteOn (channel, 60);
    play (channel);
    TestVoice& v = channel.voice (31);
    EXPECT_EQ (&v, channel.getVoiceForNote (60));
    EXPECT_EQ (60, v.getNote());
    EXPECT_TRUE (v.isHeld());
    EXPECT_EQ (160.0f, v.getVoiceParameter (0));
    EXPECT_EQ (0.5f, v.getVoiceParameter (1));
}

TEST (VoicePool, ASecondNoteOnForAHeldNoteChangesNothing)
{
    TestChannel channel (4);
    noteOn (channel, 60);
    play (channel);
    // The odd values 999 and 0.9 would show up in the voice if the handler set its parameters
    // again. It does so only for a voice that is not held.
    channel.queueEvent ({ SynthBase::noteOn, 0, 60, 999.0, 0.9 });
    play (channel);
    TestVoice& v = channel.voice (3);
    EXPECT_EQ (1, v.starts);
    EXPECT_EQ (160.0f, v.frequency);
    EXPECT_EQ (0.5f, v.velocity);
    // Three free voices out of four show that the repeated note did not take a second one.
    EXPECT_EQ (3, listFrom (channel.getVoicePool().getFreeHead()).size());
}

TEST (VoicePool, ANoteOnForAReleasedButMappedVoiceRestartsThatVoice)
{
    TestChannel channel (4);
    noteOn (channel, 60);
    play (channel);
    channel.voice (3).held = false;  // released without unmapping, as a mono channel could leave it
    // The note still maps to voice 3, so that voice comes back instead of a free one, and as it is
    // not held the handler starts it again.
    noteOn (channel, 60);
    play (channel);
    EXPECT_EQ (2, channel.voice (3).starts);
}

TEST (VoicePool, WithAllVoicesSoundingANewNoteStealsTheOldestVoiceWhoseKeyIsUp)
{
    TestChannel channel (32);
    for (int n = 0; n < 32; ++n)
        noteOn (channel, 40 + n);
    play (channel);
    // Keys of notes 45 and 50 go up; both voices keep sounding in their release.
    noteOff (channel, 50);
    // The keys go up in the order 50, 45, yet 45 is the one stolen below: age counts from when a
    // voice was taken, not from when it was released.
    noteOff (channel, 45);
    play (channel);
    // Notes 40 to 71 took voices 31 down to 0, so note 40 + n sounds on voice 31 - n.
    TestVoice* forNote45 = &channel.voice (31 - 5);
    ASSERT_EQ (45, forNote45->getNote());

    noteOn (channel, 90);
    play (channel);
    EXPECT_EQ (forNote45, channel.getVoiceForNote (90));
    EXPECT_EQ (90, forNote45->getNote());
    EXPECT_EQ (2, forNote45->starts);
    EXPECT_EQ (1, forNote45->stops) << "a released victim is not stopped again";
    EXPECT_EQ (forNote45, channel.getVoicePool().getActiveHead());
}

TEST (VoicePool, WithAllKeysDownTheOldestVoiceIsStolenStoppedAndItsNoteUnmapped)
{
    TestChannel channel (32);
    for (int n = 0; n < 32; ++n)
        noteOn (channel, 40 + n);
    play (channel);
    TestVoice& oldest = channel.voice (31);
    ASSERT_EQ (40, oldest.getNote());

    noteOn (channel, 100);
    play (channel);
    EXPECT_EQ (&oldest, channel.getVoiceForNote (100));
    EXPECT_EQ (nullptr, channel.getVoiceForNote (40));
    // The pool does not stop a voice it steals, so the channel has to stop one that is still held
    // before the handler starts it for the new note.
    EXPECT_EQ (1, oldest.stops);
    EXPECT_EQ (2, oldest.starts);
    EXPECT_TRUE (oldest.isHeld());
    EXPECT_EQ (200.0f, oldest.frequency);

    // The old note's key-up now finds nothing to stop.
    noteOff (channel, 40);
    play (channel);
    // Had note 40 stayed mapped to this voice, its key-up would have cut off note 100.
    EXPECT_EQ (1, oldest.stops);
    EXPECT_TRUE (oldest.isHeld());
}

TEST (VoicePool, AStolenVoiceUnderThePedalIsStoppedBeforeItsNewNote)
{
    TestChannel channel (2);
    pedal (channel, 1.0f);
    noteOn (channel, 60);
    noteOn (channel, 62);
    noteOff (channel, 60);  // sustained: held, unmapped
    play (channel);
    TestVoice& forNote60 = channel.voice (1);
    ASSERT_TRUE (forNote60.isHeld());
    ASSERT_EQ (nullptr, channel.getVoiceForNote (60));

    // Both voices are held, so the oldest is stolen. No note maps to it any more, but it is still
    // sounding as held and has to be stopped all the same.
    noteOn (channel, 64);
    play (channel);
    EXPECT_EQ (&forNote60, channel.getVoiceForNote (64));
    EXPECT_EQ (1, forNote60.stops);
    EXPECT_EQ (2, forNote60.starts);
}

TEST (VoicePool, UnderThePedalAReleasedKeySoundsOnAndAReStruckKeyGetsASecondVoice)
{
    TestChannel channel (8);
    // 64 / 127 is about 0.504 and 63 / 127 about 0.496, so these two neighbouring controller
    // values lie on either side of the half-way threshold.
    pedal (channel, 64.0f / 127.0f);
    noteOn (channel, 60);
    play (channel);
    TestVoice& first = channel.voice (7);

    noteOff (channel, 60);
    play (channel);
    EXPECT_TRUE (first.isHeld());
    EXPECT_EQ (0, first.stops);
    // The key-up drops the mapping although the voice sounds on. That is why striking the key
    // again takes a second voice.
    EXPECT_EQ (nullptr, channel.getVoiceForNote (60));

    noteOn (channel, 60);
    play (channel);
    TestVoice& second = channel.voice (6);
    EXPECT_EQ (&second, channel.getVoiceForNote (60));
    EXPECT_TRUE (second.isHeld());

    // Pedal up: the older voice of the re-struck note stops, the newer one plays on.
    pedal (channel, 63.0f / 127.0f);
    play (channel);
    EXPECT_FALSE (first.isHeld());
    EXPECT_EQ (1, first.stops);
    // Both voices carry note 60, so the note number cannot tell them apart; only the second is
    // still mapped to it.
    EXPECT_TRUE (second.isHeld());
    EXPECT_EQ (0, second.stops);
}

TEST (VoicePool, PedalUpStopsTheNotesWhoseKeysWentUpAndLeavesHeldKeysSounding)
{
    TestChannel channel (8);
    // The pedal has to be queued before the note-offs, which would otherwise stop their voices at
    // once.
    pedal (channel, 1.0f);
    noteOn (channel, 60);
    noteOn (channel, 62);
    noteOn (channel, 64);
    noteOff (channel, 62);
    noteOff (channel, 60);
    play (channel);
    pedal (channel, 0.0f);
    play (channel);
    EXPECT_FALSE (channel.voice (7).isHeld());  // note 60
    EXPECT_FALSE (channel.voice (6).isHeld());  // note 62
    EXPECT_TRUE (channel.voice (5).isHeld());   // note 64, key still down
    EXPECT_EQ (0.0f, channel.getSustain());
}

TEST (VoicePool, APedalOfExactlyHalfCountsAsDownForANoteOffAndStillRunsTheReleasePass)
{
    TestChannel channel (4);
    // Exactly 0.5 meets both conditions: a note-off counts the pedal as down, and setting the
    // value also runs the release pass. This first pass comes before the note and finds nothing to
    // stop.
    pedal (channel, 0.5f);
    noteOn (channel, 60);
    noteOff (channel, 60);
    play (channel);
    TestVoice& v = channel.voice (3);
    EXPECT_TRUE (v.isHeld()) << "0.5 holds the released key";

    // The same value again runs the release pass.
    pedal (channel, 0.5f);
    play (channel);
    EXPECT_FALSE (v.isHeld());
    EXPECT_EQ (1, v.stops);
}

TEST (VoicePool, EveryPedalValueAtOrBelowHalfRunsTheReleasePassButARepeatFindsNothingNew)
{
    TestChannel channel (4);
    pedal (channel, 1.0f);
    noteOn (channel, 60);
    noteOff (channel, 60);
    play (channel);
    pedal (channel, 0.2f);
    play (channel);
    EXPECT_EQ (1, channel.voice (3).stops);
    // The voice is still sounding in its long release, but it is no longer held, so the second
    // pass leaves it alone and the count stays at 1.
    pedal (channel, 0.1f);
    play (channel);
    EXPECT_EQ (1, channel.voice (3).stops);
}

TEST (VoicePool, APedalValueAboveHalfOrNotANumberRunsNoReleasePass)
{
    // NaN compares false with every number, so it does not count as at or below half.
    for (const float value : { 0.51f, 1.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        SCOPED_TRACE (value);
        TestChannel channel (4);
        pedal (channel, 1.0f);
        noteOn (channel, 60);
        noteOff (channel, 60);
        play (channel);
        pedal (channel, value);
        play (channel);
        EXPECT_TRUE (channel.voice (3).isHeld());
    }
}

TEST (VoicePool, ANoteOffWithoutThePedalReturnsTheVoiceAndUnmapsIt)
{
    TestChannel channel (4);
    noteOn (channel, 60);
    play (channel);
    noteOff (channel, 60);
    play (channel);
    EXPECT_EQ (1, channel.voice (3).stops);
    // The mapping goes as soon as the key is up, even though the voice is still in its release.
    EXPECT_EQ (nullptr, channel.getVoiceForNote (60));
    EXPECT_EQ (nullptr, channel.voiceForNoteOff (61)) << "an unplayed note has no voice";
}

TEST (VoicePool, NotesOutsideZeroTo127HaveNoVoiceAndMapNothing)
{
    TestChannel channel (4);
    for (const int note : { -1, 128, 255, 100000 })
    {
        // The lookup must reject the note before taking a voice; the four free voices counted at
        // the end show that none was used up.
        EXPECT_EQ (nullptr, channel.voiceForNoteOn (note));
        EXPECT_EQ (nullptr, channel.voiceForNoteOff (note));
        EXPECT_EQ (nullptr, channel.getVoiceForNote (note));
    }
    noteOn (channel, 200);  // queued directly, past the parser's filter: the handler finds no voice
    play (channel);
    EXPECT_EQ (nullptr, channel.getVoicePool().getActiveHead());
    EXPECT_EQ (4u, listFrom (channel.getVoicePool().getFreeHead()).size());
}

TEST (VoicePool, TheHeldVoiceCountRunsOverHeldVoicesNewestFirst)
{
    TestChannel channel (8);
    noteOn (channel, 60);
    noteOn (channel, 62);
    noteOn (channel, 64);
    noteOff (channel, 62);
    play (channel);
    // The index counts held voices only: note 62 lies between the other two in the active list but
    // is skipped, so index 1 is note 60.
    EXPECT_EQ (&channel.voice (5), channel.getHeldVoice (0));  // note 64
    EXPECT_EQ (&channel.voice (7), channel.getHeldVoice (1));  // note 60
    EXPECT_EQ (nullptr, channel.getHeldVoice (2));
}

TEST (VoicePool, FinishedVoicesReturnToTheFreeListAndTheMostRecentlyFreedIsTakenNext)
{
    TestChannel channel (4);
    noteOn (channel, 60);
    noteOn (channel, 62);
    play (channel);
    // With no release frames, each voice finishes in the same frame as its note-off and goes
    // straight back to the free list.
    channel.voice (3).releaseFrames = 0;
    channel.voice (2).releaseFrames = 0;
    noteOff (channel, 62);
    play (channel);  // voice 2 finishes
    noteOff (channel, 60);
    play (channel);  // voice 3 finishes
    expectConsistent (channel.getVoicePool());
    // Voice 2 was freed first and voice 3 after it, so voice 3 is at the head and the next note
    // takes it.
    EXPECT_EQ (&channel.voice (3), channel.getVoicePool().getFreeHead());

    noteOn (channel, 70);
    play (channel);
    EXPECT_EQ (&channel.voice (3), channel.getVoiceForNote (70));
}

TEST (VoicePool, EveryVoiceCanBeVisitedInPoolOrder)
{
    TestChannel channel (32);
    // getVoices keeps the order in which voices were added, unlike the free list, which runs the
    // other way round.
    const std::vector<Voice*>& voices = channel.getVoicePool().getVoices();
    ASSERT_EQ (32u, voices.size());
    for (size_t i = 0; i < voices.size(); ++i)
        EXPECT_EQ (channel.testVoices[i], voices[i]);
    for (Voice* v : voices)
        EXPECT_EQ (&channel, v->getChannel());
}
