/*
 * Hands argument lists, without a program name, to the command-line parser and checks the fields
 * it fills, the work it reports and the message it leaves after a refusal. A command needs a
 * plug-in path and something to do: information, a render with both a MIDI input and an output, or
 * editor steps; help stands alone. Each parse on a reused object starts again from the defaults.
 */
#include "HostArguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// One --param takes several index=value pairs and must stop at the plug-in path, which is not a
// pair, so the path may stand between options.
TEST (HostArguments, ReadsAFullRenderCommandAndKeepsParametersInOrder)
{
    HostArguments args;
    ASSERT_TRUE (args.parse ({ "--param", "3=0.25", "7=1", "Veln.so", "--midi", "in.mid", "--out", "out.wav", "--sr",
                               "48000", "--block", "64", "--param", "3=-0.5", "--tail", "0.5" }))
        << args.error();
    EXPECT_EQ (args.pluginPath, "Veln.so");
    EXPECT_EQ (args.midiPath, "in.mid");
    EXPECT_EQ (args.outPath, "out.wav");
    EXPECT_EQ (args.sampleRate, 48000u);
    EXPECT_EQ (args.blockSize, 64);
    EXPECT_DOUBLE_EQ (args.tailSeconds, 0.5);
    // Index 3 appears twice and both entries stay, in command order. Merging them or sorting by
    // index would lose which value is applied last.
    const std::vector<std::pair<int32_t, float>> expected{ { 3, 0.25f }, { 7, 1.0f }, { 3, -0.5f } };
    EXPECT_EQ (args.parameters, expected);
    EXPECT_FALSE (args.info);
    EXPECT_TRUE (args.wantsRender());
}

TEST (HostArguments, DefaultsAndInfoAlone)
{
    HostArguments args;
    ASSERT_TRUE (args.parse ({ "Veln.so", "--midi", "a.mid", "--out", "a.wav" })) << args.error();
    EXPECT_EQ (args.sampleRate, 44100u);
    EXPECT_EQ (args.blockSize, 512);
    EXPECT_DOUBLE_EQ (args.tailSeconds, 2.0);
    EXPECT_TRUE (args.parameters.empty());

    // The same object is parsed again, so the MIDI path of the first command has to be cleared.
    ASSERT_TRUE (args.parse ({ "Veln.so", "--info" })) << args.error();
    EXPECT_TRUE (args.info);
    EXPECT_FALSE (args.wantsRender());
    EXPECT_TRUE (args.midiPath.empty());  // nothing left over from the previous parse

    // Help is accepted without a plug-in path, which the other commands need.
    ASSERT_TRUE (args.parse ({ "--help" }));
    EXPECT_TRUE (args.help);
}

TEST (HostArguments, RefusesBadCommandsWithAMessage)
{
    // Most of these would be valid with --info alone, so the refusal comes from the one bad
    // argument. 1e39 is finite as a double but beyond the largest float, about 3.4e38, and the
    // long block size does not fit in 64 bits. Numbers must be used up to their last character, as
    // 12x and 44.1k show.
    const std::vector<std::vector<std::string>> cases{
        {},
        { "--midi", "a.mid", "--out", "a.wav" },  // no plug-in
        { "Veln.so" },                            // nothing to do
        { "Veln.so", "--midi", "a.mid" },
        { "Veln.so", "--out", "a.wav" },
        { "Veln.so", "--midi" },
        { "Veln.so", "--info", "--sr", "44.1k" },
        { "Veln.so", "--info", "--sr", "0" },
        { "Veln.so", "--info", "--sr", "48000.5" },
        { "Veln.so", "--info", "--block", "0" },
        { "Veln.so", "--info", "--block", "12x" },
        { "Veln.so", "--info", "--block", "99999999999999999999" },
        { "Veln.so", "--info", "--tail", "-1" },
        { "Veln.so", "--info", "--tail", "nan" },
        { "Veln.so", "--info", "--param" },
        { "Veln.so", "--info", "--param", "--tail", "1" },
        { "Veln.so", "--info", "--param", "a=1" },
        { "Veln.so", "--info", "--param", "-1=1" },
        { "Veln.so", "--info", "--param", "1=" },
        { "Veln.so", "--info", "--param", "1=inf" },
        { "Veln.so", "--info", "--param", "1=1e39" },
        { "Veln.so", "--info", "--verbose" },
        { "Veln.so", "Other.so", "--info" },
        { "Veln.so", "--click", "10" },
        { "Veln.so", "--click", "10,20,30" },
        { "Veln.so", "--click", "10,-2" },
        { "Veln.so", "--click", "10,,20" },
        { "Veln.so", "--drag", "1,2,3" },
        { "Veln.so", "--wait", "1.5" },
        { "Veln.so", "--wait" },
        { "Veln.so", "--screenshot" },
    };
    for (const auto& c : cases)
    {
        // A new object for each case, so an error text cannot be left over from the case before.
        HostArguments args;
        std::string joined;
        for (const auto& a : c)
            joined += a + " ";
        EXPECT_FALSE (args.parse (c)) << joined;
        EXPECT_FALSE (args.error().empty()) << joined;
    }
}

TEST (HostArguments, EditorStepsKeepTheirOrderAndAreEnoughToDo)
{
    using Kind = HostArguments::EditorAction::Kind;
    HostArguments args;
    ASSERT_TRUE (args.parse ({ "Veln.so", "--click", "900,17", "--wait", "250", "--screenshot", "a.png", "--drag",
                               "1,2,3,4", "--param", "3=0.5" }))
        << args.error();
    EXPECT_TRUE (args.wantsEditor());
    EXPECT_FALSE (args.wantsRender());
    // Five options but four steps: --param sets a value and takes no place among the editor's
    // actions. The assertion stops the test before the indexing below could run past the end.
    ASSERT_EQ (args.editorActions.size(), 4u);
    EXPECT_EQ (args.editorActions[0].kind, Kind::click);
    EXPECT_EQ (args.editorActions[0].numbers, (std::vector<int>{ 900, 17 }));
    EXPECT_EQ (args.editorActions[1].kind, Kind::wait);
    EXPECT_EQ (args.editorActions[1].numbers, (std::vector<int>{ 250 }));
    EXPECT_EQ (args.editorActions[2].kind, Kind::screenshot);
    EXPECT_EQ (args.editorActions[2].path, "a.png");
    EXPECT_EQ (args.editorActions[3].kind, Kind::drag);
    EXPECT_EQ (args.editorActions[3].numbers, (std::vector<int>{ 1, 2, 3, 4 }));

    // The four steps of the previous command must be gone, or --info would still open the editor.
    ASSERT_TRUE (args.parse ({ "Veln.so", "--info" }));
    EXPECT_FALSE (args.wantsEditor());
}
