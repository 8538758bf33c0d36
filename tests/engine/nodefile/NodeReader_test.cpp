/*
 * Checks that node files become the right trees and timelines, and that faulty ones are refused
 * with one exact line. A test points Files at the fixtures or at a temporary folder it fills
 * itself, asks NodeReader for a node, a timeline or a document, and then looks at the result, the
 * count of cached documents and the captured log. The document cache, the texture cache and the
 * Files root outlive a single test, so the fixture resets them on both sides of it. Two
 * parameterised suites cover damage within one file and damage reached through included files, and
 * the last tests cover the limits on node count and depth.
 */
#include "engine/nodefile/NodeReader.h"

#include "engine/files/Files.h"
#include "engine/files/TextureCache.h"
#include "engine/nodefile/NodeDocument.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"

#include "../support/EngineFixture.h"
#include "../support/LogCapture.h"
#include "../support/TempDir.h"

namespace engine {
namespace {

// TEST_SOURCE_DIR has to be a string literal supplied by the build, because it is joined to the
// rest of the path at compile time.
const char* const kFixtures = TEST_SOURCE_DIR "/engine/nodefile/fixtures";

// Gives each test empty caches and a known root folder. Checks such as cachedDocuments() == 2 hold
// only when counting starts from nothing.
class NodeReaderTest : public EngineFixture {
protected:
    void SetUp() override
    {
        // The base is set up first and torn down last, so the work on the caches and the root
        // happens while the base fixture is in place.
        EngineFixture::SetUp();
        NodeReader::clearCache();
        TextureCache::instance().removeAllTextures();
        // The default folder is the fixtures; tests that write their own files call setRoot again
        // with a temporary folder.
        Files::instance().setRoot(kFixtures);
    }
    void TearDown() override
    {
        NodeReader::clearCache();
        TextureCache::instance().removeAllTextures();
        // Keeps a later test from inheriting the fixtures or a temporary folder as its root.
        Files::instance().setRoot(".");
        EngineFixture::TearDown();
    }

    // Google Test makes a new fixture object for each test, so the log starts empty. As a member
    // it exists before SetUp and after TearDown, so lines logged in either are captured too.
    test::LogCapture log;
};

TEST_F(NodeReaderTest, BuildsEveryKindOfNodeWithItsMembers)
{
    RefPtr<Node> root = NodeReader::createNode("scene.csb");
    ASSERT_TRUE(root);
    EXPECT_TRUE(log.errors.empty());
    EXPECT_TRUE(log.missings.empty());
    EXPECT_TRUE(root->isFileRoot());
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->getContentSize(), Size(640, 960));
    // The six are panel, star, wide, arm, sparkle and bird; the hand is not counted because it is
    // a child of the arm.
    ASSERT_EQ(root->getChildren().size(), 6u);

    Node* panel = root->findChild("panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getPosition(), Vec2(10, 20));
    EXPECT_EQ(panel->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(panel->getLocalZOrder(), 2);
    EXPECT_EQ(panel->getOpacity(), 128);
    EXPECT_FALSE(panel->isVisible());

    // The cast gives null both when the child is missing and when it is not a sprite, so the
    // single assertion after it covers both.
    auto* star = dynamic_cast<Sprite*>(root->findChild("star"));
    ASSERT_TRUE(star);
    EXPECT_EQ(star->picture(), "pics/a.png");
    EXPECT_EQ(star->getContentSize(), Size(8, 6)); // the picture's size
    EXPECT_EQ(star->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(star->getRotation(), 45);
    EXPECT_EQ(star->getColor(), (Color3{255, 0, 0}));

    // Size and scale are separate: the 40 by 10 from the file is the content size, and the scale
    // of 2 and 3 is kept beside it, not multiplied in.
    auto* wide = dynamic_cast<Sprite*>(root->findChild("wide"));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->getContentSize(), Size(40, 10)); // the file's size stretches the picture
    EXPECT_FLOAT_EQ(wide->getScaleX(), 2);
    EXPECT_FLOAT_EQ(wide->getScaleY(), 3);

    Node* arm = root->findChild("arm");
    ASSERT_TRUE(arm);
    EXPECT_STREQ(arm->className(), "Node"); // a bone is a plain node
    EXPECT_EQ(arm->getAnchorPoint(), Vec2(0.25f, 0.75f));
    EXPECT_FLOAT_EQ(arm->getGlobalZOrder(), 5);
    // Searched from the arm, which shows that a bone carries children of its own.
    auto* hand = dynamic_cast<Sprite*>(arm->findChild("hand"));
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->getContentSize(), Size(4, 2));
    EXPECT_FLOAT_EQ(hand->getScaleY(), 0.5f);

    auto* sparkle = dynamic_cast<ParticleSystem*>(root->findChild("sparkle"));
    ASSERT_TRUE(sparkle);
    EXPECT_TRUE(sparkle->isActive()); // the effect starts running
    EXPECT_EQ(sparkle->getPosition(), Vec2(3, 4));

    // Children are ordered by z: the nested file (z -1) comes first.
    EXPECT_EQ(root->getChildren().front()->getName(), "bird");
}

// The entry that includes a file overrides only the members it gives. Here it sets the name,
// position and z, while the scale of 2 and the rotation of 30 come from the root inside bird.csb.
TEST_F(NodeReaderTest, ANestedFileRootTakesTheEntrysNameAndGivenTransformOnly)
{
    RefPtr<Node> root = NodeReader::createNode("scene.csb");
    ASSERT_TRUE(root);
    Node* bird = root->findChild("bird");
    ASSERT_TRUE(bird);
    EXPECT_TRUE(bird->isFileRoot());
    EXPECT_EQ(bird->getPosition(), Vec2(100, 200)); // from the entry
    EXPECT_EQ(bird->getLocalZOrder(), -1);          // from the entry
    EXPECT_FLOAT_EQ(bird->getScaleX(), 2);          // the nested root's own
    EXPECT_FLOAT_EQ(bird->getRotation(), 30);       // the nested root's own
    EXPECT_TRUE(bird->findChild("wing"));
    EXPECT_EQ(NodeReader::cachedDocuments(), 2u); // the nested file is cached on its own

    // The nested file's timeline runs on the nested root; it answers to its file's root name.
    RefPtr<Timeline> flap = NodeReader::createTimeline("bird.csb");
    // Started on the nested root, whose name now comes from the entry in scene.csb. One bound
    // track shows that the timeline still finds its target there.
    bird->runAction(flap);
    EXPECT_EQ(flap->boundTracks(), 1u);
}

TEST_F(NodeReaderTest, ADocumentIsReadOnceUntilTheCacheIsCleared)
{
    test::TempDir dir;
    Files::instance().setRoot(dir.path());
    test::writeFile(dir / "a.csb", R"({"root": {"name": "first"}})");
    ASSERT_TRUE(NodeReader::createNode("a.csb"));

    // The new text cannot be parsed, so a second read would fail. Getting a node named "first"
    // below therefore proves that the cached document was used.
    test::writeFile(dir / "a.csb", "not json");
    RefPtr<Node> again = NodeReader::createNode("a.csb");
    ASSERT_TRUE(again); // from the cache: the file is not read again
    EXPECT_EQ(again->getName(), "first");
    EXPECT_EQ(NodeReader::cachedDocuments(), 1u);

    // With the cache empty the next call has to read the file again, and now meets the broken
    // text.
    NodeReader::clearCache();
    EXPECT_FALSE(NodeReader::createNode("a.csb"));
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(NodeReader::cachedDocuments(), 0u); // failures are not cached
    EXPECT_FALSE(NodeReader::createNode("a.csb"));
    EXPECT_EQ(log.errors.size(), 2u); // so each attempt reports again
}

TEST_F(NodeReaderTest, TheSameNameUnderAnotherRootIsAnotherFile)
{
    test::TempDir first, second;
    test::writeFile(first / "a.csb", R"({"root": {"name": "first"}})");
    test::writeFile(second / "a.csb", R"({"root": {"name": "second"}})");
    Files::instance().setRoot(first.path());
    ASSERT_TRUE(NodeReader::createNode("a.csb"));

    // The cache is deliberately not cleared here. The second node can only be right if the root
    // folder is part of what identifies a cached document.
    Files::instance().setRoot(second.path());
    RefPtr<Node> node = NodeReader::createNode("a.csb");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->getName(), "second");
    // Both documents are held, so changing the root does not drop what was read under the earlier
    // one.
    EXPECT_EQ(NodeReader::cachedDocuments(), 2u);
}

// The file gives frames 10, 0, 10, 5 with values 1, 2, 3, 4, and the expected order is (0,2),
// (5,4), (10,1), (10,3). The two keys on frame 10 must keep the order of the file, which a sort
// that is not stable would not promise.
TEST_F(NodeReaderTest, KeysAreOrderedByFrameKeepingFileOrderOnTheSameFrame)
{
    test::TempDir dir;
    Files::instance().setRoot(dir.path());
    test::writeFile(dir / "a.csb", R"({"root": {}, "tracks": [{"node": "n", "property": "rotation", "keys": [
        {"frame": 10, "value": 1}, {"frame": 0, "value": 2}, {"frame": 10, "value": 3}, {"frame": 5, "value": 4}]}]})");
    // Asks for the parsed document itself, since the order of the keys is not visible from a
    // finished node.
    auto document = NodeReader::document("a.csb");
    ASSERT_TRUE(document);
    ASSERT_EQ(document->timeline.tracks.size(), 1u);
    std::vector<std::pair<float, float>> keys;
    for (const auto& key : document->timeline.tracks[0].keys)
        keys.emplace_back(key.frame, key.x);
    EXPECT_EQ(keys, (std::vector<std::pair<float, float>>{{0, 2}, {5, 4}, {10, 1}, {10, 3}}));
    // The last frame is the highest one among the keys, not that of the key written last, which is
    // 5.
    EXPECT_FLOAT_EQ(document->timeline.lastFrame, 10);
}

// A missing file gives no node, yet createTimeline still returns an object, so a caller can go on
// to use it. Each of the two calls reports the file, hence two equal lines.
TEST_F(NodeReaderTest, AMissingFileIsReportedAsMissingAndGivesAnEmptyTimeline)
{
    EXPECT_FALSE(NodeReader::createNode("nope.csb"));
    RefPtr<Timeline> timeline = NodeReader::createTimeline("nope.csb");
    ASSERT_TRUE(timeline);
    EXPECT_TRUE(log.errors.empty());
    EXPECT_EQ(log.missings, (std::vector<std::string>{"asset nope.csb", "asset nope.csb"}));

    // Drops those two lines so that the checks below see only what play() reports.
    log.clear();
    // An empty timeline knows no animation, so play() returns false. It still names its file in
    // the report.
    EXPECT_FALSE(timeline->play("ani0", true));
    EXPECT_EQ(log.missings, (std::vector<std::string>{"animation ani0 in nope.csb"}));
    EXPECT_TRUE(log.events.empty());
}

// A missing picture or particle file is logged as missing but is no error of the node file: the
// nodes are made all the same, the sprite with size 0 by 0 and the effect not running.
TEST_F(NodeReaderTest, AMissingPictureOrParticleFileDoesNotRejectTheFile)
{
    test::TempDir dir;
    Files::instance().setRoot(dir.path());
    test::writeFile(dir / "a.csb", R"({"root": {"children": [
        {"type": "sprite", "name": "s", "picture": "gone.png"},
        {"type": "particle", "name": "p", "particle": "gone.plist"}]}})");
    RefPtr<Node> root = NodeReader::createNode("a.csb");
    ASSERT_TRUE(root);
    EXPECT_TRUE(log.errors.empty());
    EXPECT_TRUE(test::LogCapture::anyContains(log.missings, "gone.png"));
    EXPECT_TRUE(test::LogCapture::anyContains(log.missings, "gone.plist"));
    EXPECT_EQ(root->findChild("s")->getContentSize(), Size(0, 0));
    // The node keeps its type without its file, so code that looks for a ParticleSystem by name
    // still finds one.
    auto* effect = dynamic_cast<ParticleSystem*>(root->findChild("p"));
    ASSERT_TRUE(effect);
    EXPECT_FALSE(effect->isActive());
}

// "not JSON" -> "not_JSON", for the test's name.
template <class Case> std::string caseName(const ::testing::TestParamInfo<Case>& param)
{
    std::string name = param.param.what;
    // The test framework allows only letters, digits and underscores in these names. The cast
    // keeps isalnum from being given a negative value, for which it is undefined.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

// The default for `prefixOnly` lets a row leave out its fourth value, and then the whole line is
// compared. The text is a plain C string, so a case cannot contain a NUL byte.
struct DamagedCase {
    const char* what;
    const char* text;
    const char* line; // the whole error line, or its beginning when `prefixOnly`
    bool prefixOnly = false;
};
// Makes a failing case show its description instead of the raw struct.
void PrintTo(const DamagedCase& c, std::ostream* os)
{
    *os << c.what;
}

// Uses WithParamInterface rather than TestWithParam because NodeReaderTest already derives from
// the framework's Test class, and a second copy of that base would be ambiguous.
class DamagedFileTest : public NodeReaderTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFileTest, GivesOneLineNamingFileAndPlaceAndNothingElse)
{
    const DamagedCase& c = GetParam();
    test::TempDir dir;
    Files::instance().setRoot(dir.path());
    test::writeFile(dir / "bad.csb", c.text);

    EXPECT_FALSE(NodeReader::createNode("bad.csb"));
    // Stops here unless there is exactly one line, because errors[0] is read next.
    ASSERT_EQ(log.errors.size(), 1u);
    // rfind with position 0 can match only at the start of the line, so a result of 0 means
    // "begins with". It serves the malformed JSON case, where the column and reason are left open.
    if (c.prefixOnly)
        EXPECT_EQ(log.errors[0].rfind(c.line, 0), 0u) << log.errors[0];
    else
        EXPECT_EQ(log.errors[0], c.line);
    EXPECT_TRUE(log.missings.empty());
    // A refused file leaves nothing in the cache, so the request for its timeline below reads it
    // again and reports it again.
    EXPECT_EQ(NodeReader::cachedDocuments(), 0u);

    // The timeline of a rejected file is empty: it binds nothing and knows no animation.
    log.clear();
    RefPtr<Timeline> timeline = NodeReader::createTimeline("bad.csb");
    ASSERT_TRUE(timeline);
    EXPECT_EQ(log.errors.size(), 1u);
    // The empty timeline must also be harmless to run, so it is started on a plain node that has
    // nothing to do with the file.
    RefPtr<Node> node = Node::create();
    node->runAction(timeline);
    EXPECT_EQ(timeline->boundTracks(), 0u);
    EXPECT_FALSE(timeline->hasAnimation("ani0"));
    node->stopAllActions();
}

// Places are paths with indexes from 0, so root.children[1].position belongs to the second child.
// A missing member has no place of its own, so the object that lacks it is named, as in
// root.children[0]: "picture" is missing. The range cases differ in kind: -2e6 would fit a float
// but passes the limit of 1e6, while 1e39 and 1e300 do not fit one at all.
INSTANTIATE_TEST_SUITE_P(
    NodeFiles, DamagedFileTest,
    ::testing::Values(
        DamagedCase{"not JSON", "{\n  \"root\": {\"name\": \"a\",}\n}", "bad.csb: line 2, column ", true},
        DamagedCase{"not an object", "[1, 2]", "bad.csb: document: expected an object, got an array"},
        DamagedCase{"wrong format", R"({"format": "other/2", "root": {}})",
                    "bad.csb: format: unknown format \"other/2\", expected \"dayloop-node/1\""},
        DamagedCase{"no root", R"({"fps": 30})", "bad.csb: document: \"root\" is missing"},
        DamagedCase{"member of the wrong type",
                    R"({"root": {"children": [{}, {"name": "b", "position": "left"}]}})",
                    "bad.csb: root.children[1].position: expected [x, y], got a string"},
        DamagedCase{"name not a string", R"({"root": {"name": 3}})",
                    "bad.csb: root.name: expected a string, got a number"},
        DamagedCase{"opacity out of range", R"({"root": {"opacity": 300}})",
                    "bad.csb: root.opacity: 300 is out of range 0..255"},
        // The place of a colour's channel once pointed at a path that was already gone.
        DamagedCase{"colour channel out of range", R"({"root": {"children": [{"color": [0, 300, 0]}]}})",
                    "bad.csb: root.children[0].color[1]: 300 is out of range 0..255"},
        DamagedCase{"colour channel not a number", R"({"root": {"color": [0, 0, "blue"]}})",
                    "bad.csb: root.color[2]: expected a number, got a string"},
        // Beyond the float range too: such a number must be refused before it is narrowed.
        DamagedCase{"position out of range", R"({"root": {"position": [0, 1e300]}})",
                    "bad.csb: root.position[1]: 1e+300 is out of range -1e+06..1e+06"},
        DamagedCase{"scale out of range", R"({"root": {"scale": -2e6}})",
                    "bad.csb: root.scale: -2e+06 is out of range -1e+06..1e+06"},
        DamagedCase{"key value out of range",
                    R"({"root": {}, "tracks": [{"node": "a", "property": "scale",
                        "keys": [{"frame": 0, "value": [1, 1e39]}]}]})",
                    "bad.csb: tracks[0].keys[0].value[1]: 1e+39 is out of range -1e+06..1e+06"},
        DamagedCase{"unknown type", R"({"root": {"children": [{"type": "spirte"}]}})",
                    "bad.csb: root.children[0].type: unknown type \"spirte\""},
        DamagedCase{"sprite without picture", R"({"root": {"children": [{"type": "sprite", "name": "s"}]}})",
                    "bad.csb: root.children[0]: \"picture\" is missing"},
        DamagedCase{"children not an array", R"({"root": {"children": {}}})",
                    "bad.csb: root.children: expected an array, got an object"},
        DamagedCase{"unknown track property",
                    R"({"root": {}, "tracks": [{"node": "a", "property": "colour", "keys": []}]})",
                    "bad.csb: tracks[0].property: unknown property \"colour\""},
        DamagedCase{
            "key without frame",
            R"({"root": {}, "tracks": [{"node": "a", "property": "rotation", "keys": [{"value": 1}]}]})",
            "bad.csb: tracks[0].keys[0]: \"frame\" is missing"},
        DamagedCase{"key value of the wrong type",
                    R"({"root": {}, "tracks": [{"node": "a", "property": "visible",
                        "keys": [{"frame": 0, "value": 1}]}]})",
                    "bad.csb: tracks[0].keys[0].value: expected true or false, got a number"},
        DamagedCase{"unknown ease",
                    R"({"root": {}, "tracks": [{"node": "a", "property": "rotation",
                        "keys": [{"frame": 0, "value": 1, "ease": "bounce"}]}]})",
                    "bad.csb: tracks[0].keys[0].ease: unknown ease \"bounce\""},
        DamagedCase{"animation ending before its start",
                    R"({"root": {}, "animations": [{"name": "a", "start": 10, "end": 5}]})",
                    "bad.csb: animations[0].end: ends before its start"},
        DamagedCase{"animation named twice",
                    R"({"root": {}, "animations": [{"name": "a", "start": 0, "end": 5},
                        {"name": "a", "start": 0, "end": 5}]})",
                    "bad.csb: animations[1].name: animation \"a\" is named twice"}),
    caseName<DamagedCase>);

// Describes a small folder of files as pairs of name and text, with the one error line that
// opening outer.csb must give.
struct NestedCase {
    const char* what;
    std::vector<std::pair<const char*, const char*>> files; // outer.csb first
    const char* line;
};
void PrintTo(const NestedCase& c, std::ostream* os)
{
    *os << c.what;
}

class NestedFileTest : public NodeReaderTest, public ::testing::WithParamInterface<NestedCase> {};

TEST_P(NestedFileTest, ADamagedNestedFileRejectsTheFileThatIncludesIt)
{
    const NestedCase& c = GetParam();
    test::TempDir dir;
    Files::instance().setRoot(dir.path());
    // All the files are written before the first read, so their order in the list has no effect on
    // what an include finds.
    for (const auto& [name, text] : c.files)
        test::writeFile(dir / name, text);

    EXPECT_FALSE(NodeReader::createNode("outer.csb"));
    // Comparing the whole list also rules out a second line about the outer file.
    EXPECT_EQ(log.errors, (std::vector<std::string>{c.line}));
    // Asks for the document as well, to show that the outer file itself is rejected and not just
    // its node. This comes after the log check, so a line it logs is not counted.
    EXPECT_FALSE(NodeReader::document("outer.csb"));
}

// The line starts with the file where the fault lies and then names only the file that directly
// includes it: in the case two levels down, mid.csb appears and outer.csb does not. A cycle is
// blamed on the entry that closes it, with the chain in brackets. A missing nested file is an
// error of the including file, unlike a missing picture. /inner.csb is refused for its leading
// slash even though inner.csb exists in the folder.
INSTANTIATE_TEST_SUITE_P(
    NodeFiles, NestedFileTest,
    ::testing::Values(
        NestedCase{"damaged",
                   {{"outer.csb", R"({"root": {"children": [{}, {"type": "file", "file": "inner.csb"}]}})"},
                    {"inner.csb", R"({"root": {"scale": "big"}})"}},
                   "inner.csb: root.scale: expected a number or [sx, sy], got a string "
                   "(included from outer.csb: root.children[1].file)"},
        NestedCase{"damaged two levels down",
                   {{"outer.csb", R"({"root": {"children": [{"type": "file", "file": "mid.csb"}]}})"},
                    {"mid.csb", R"({"root": {"children": [{"type": "file", "file": "inner.csb"}]}})"},
                    {"inner.csb", R"({"root": {"z": 1.5}})"}},
                   "inner.csb: root.z: expected a whole number, got 1.5 (included from mid.csb: "
                   "root.children[0].file)"},
        NestedCase{
            "includes itself",
            {{"outer.csb", R"({"root": {"children": [{"type": "file", "file": "outer.csb"}]}})"}},
            "outer.csb: root.children[0].file: \"outer.csb\" includes itself (outer.csb -> outer.csb)"},
        NestedCase{
            "a cycle through another file",
            {{"outer.csb", R"({"root": {"children": [{"type": "file", "file": "b.csb"}]}})"},
             {"b.csb", R"({"root": {"children": [{"type": "file", "name": "x", "file": "outer.csb"}]}})"}},
            "b.csb: root.children[0].file: \"outer.csb\" includes itself (outer.csb -> b.csb -> outer.csb) "
            "(included from outer.csb: root.children[0].file)"},
        NestedCase{"missing",
                   {{"outer.csb", R"({"root": {"children": [{"type": "file", "file": "gone.csb"}]}})"}},
                   "outer.csb: root.children[0].file: nested file \"gone.csb\" is missing"},
        // Found by the node-file fuzzer given several files: such a name gave Files' line as well.
        NestedCase{"absolute name",
                   {{"outer.csb", R"({"root": {"children": [{"type": "file", "file": "/inner.csb"}]}})"},
                    {"inner.csb", R"({"root": {}})"}},
                   "outer.csb: root.children[0].file: nested file \"/inner.csb\": absolute names and \"..\" are "
                   "not allowed"},
        NestedCase{"name out of the folder",
                   {{"outer.csb", R"({"root": {"children": [{"type": "file", "file": "../outer.csb"}]}})"}},
                   "outer.csb: root.children[0].file: nested file \"../outer.csb\": absolute names and \"..\" are "
                   "not allowed"}),
    caseName<NestedCase>);

// The four numbers of a clip become the four members of Rect in the same order, and a node without
// the member has no clip at all.
TEST_F(NodeReaderTest, AClipIsARectangleOfTheParentsSpace)
{
    test::TempDir dir;
    Files::instance().setRoot(dir.path());
    test::writeFile(dir / "a.csb", R"({"root": {"children": [{"name": "bird", "clip": [10, 20, 30, 40]}, {"name": "free"}]}})");
    RefPtr<Node> root = NodeReader::createNode("a.csb");
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->findChild("bird")->getClipRect());
    EXPECT_EQ(*root->findChild("bird")->getClipRect(), (Rect{10, 20, 30, 40}));
    EXPECT_FALSE(root->findChild("free")->getClipRect());
    // The bad values are three numbers instead of four, a negative third number, a string among
    // the numbers, an object instead of an array, and a number far too large.
    for (const char* bad : {R"([1, 2, 3])", R"([1, 2, -3, 4])", R"([1, "2", 3, 4])", R"({"x": 1})", R"([1, 2, 1e9, 4])"}) {
        // Each round writes b.csb anew and expects exactly one line, so the log and the cache must
        // not carry over from the round before.
        log.errors.clear();
        NodeReader::clearCache();
        test::writeFile(dir / "b.csb", std::string(R"({"root": {"clip": )") + bad + "}}");
        EXPECT_FALSE(NodeReader::createNode("b.csb")) << bad;
        ASSERT_EQ(log.errors.size(), 1u) << bad;
        // Checks only the file and the place; the reason is left open because one check serves all
        // five values.
        EXPECT_NE(log.errors[0].find("b.csb: root.clip: "), std::string::npos) << log.errors[0];
    }
}

// Files that each include the next twice double at every level: 22 of them would make four million
// nodes. The tree is refused with one line as soon as it passes the limit, before a node is made.
TEST_F(NodeReaderTest, AnIncludeTreeThatMakesTooManyNodesIsRefused)
{
    test::TempDir dir;
    Files::instance().setRoot(dir.path());
    // The files run from level0 to level21. A file has its own root and two copies of the level
    // below, so level n makes 2^(n+1) - 1 nodes: 1, 3, 7 and so on.
    constexpr int kLevels = 22;
    test::writeFile(dir / "level0.csb", R"({"root": {}})");
    for (int level = 1; level < kLevels; ++level) {
        const std::string inner = "level" + std::to_string(level - 1) + ".csb";
        test::writeFile(dir / ("level" + std::to_string(level) + ".csb"),
                        R"({"root": {"children": [{"type": "file", "file": ")" + inner +
                            R"("}, {"type": "file", "file": ")" + inner + R"("}]}})");
    }
    // 2^14 - 1 nodes pass; 2^15 - 1 do not.
    EXPECT_TRUE(NodeReader::createNode("level13.csb"));
    // level13 makes 16383 nodes, which stays under the limit of 20000.
    EXPECT_TRUE(log.errors.empty());
    EXPECT_FALSE(NodeReader::createNode("level" + std::to_string(kLevels - 1) + ".csb"));
    ASSERT_EQ(log.errors.size(), 1u);
    // level21 was asked for, but the line names level14, the lowest level over the limit with its
    // 32767 nodes. A search is used so that the line may hold more than this part.
    EXPECT_NE(log.errors[0].find("level14.csb: root: makes more than 20000 nodes"), std::string::npos)
        << log.errors[0];
}

// A chain of files, each including the next, makes a tree as deep as the chain is long: up to
// 128 levels are made, and past that the file is refused with one line, before the next file of
// the chain is read (3,500 of them overflowed the stack). A file read before, alone, is measured
// where it is included too.
TEST_F(NodeReaderTest, ATreeDeeperThanTheLimitThroughItsIncludesIsRefused)
{
    test::TempDir dir;
    Files::instance().setRoot(dir.path());
    constexpr int kFiles = 3500;
    // File n includes file n + 1, so the tree that starts at file n is 3500 - n levels deep.
    auto name = [](int n) { return "f" + std::to_string(n) + ".csb"; };
    for (int n = 0; n < kFiles; ++n)
        test::writeFile(dir / name(n), n + 1 == kFiles ? std::string(R"({"root": {"name": "last"}})")
                                                       : R"({"root": {"children": [{"type": "file", "file": ")" +
                                                             name(n + 1) + R"("}]}})");
    const std::string tooDeep = "nodes nested more than 128 deep, the files around it counted; refused";
    // This is f3372, whose chain to f3499 is exactly 128 files long.
    RefPtr<Node> deepest = NodeReader::createNode(name(kFiles - 128));
    ASSERT_TRUE(deepest);
    // front() would be undefined on an empty list, but the message is evaluated only when the
    // check fails, and then there is an error to show.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    Node* node = deepest.get();
    // Starts at level 1 and steps down 127 times to reach level 128. A node without children ends
    // the walk with null, which the assertion below reports as a tree that is too shallow.
    for (int level = 1; node && level < 128; ++level)
        node = node->getChildren().empty() ? nullptr : node->getChildren().front().get();
    ASSERT_TRUE(node);
    // The include entries give no name, so the innermost root keeps the one from its own file.
    EXPECT_EQ(node->getName(), "last");

    // One file more makes 129 levels. The rest of the chain is already cached from the call above,
    // so the excess is found at the include entry, and the place ends in .file.
    EXPECT_FALSE(NodeReader::createNode(name(kFiles - 129)));
    EXPECT_EQ(log.errors, std::vector<std::string>{name(kFiles - 129) + ": root.children[0].file: " + tooDeep});

    log.errors.clear();
    EXPECT_FALSE(NodeReader::createNode(name(0)));
    // From f0 the chain is read afresh. f127 stands at level 128, so its child would be the 129th,
    // and the fault is placed at that child with f126 named as the file that includes it.
    EXPECT_EQ(log.errors, std::vector<std::string>{name(127) + ": root.children[0]: " + tooDeep +
                                                   " (included from " + name(126) + ": root.children[0].file)"});
    EXPECT_FALSE(NodeReader::createNode(name(0))) << "refused again: no half-read chain was kept";
}

// The same limit within one file: 128 levels of children are made, 129 are refused.
TEST_F(NodeReaderTest, ATreeDeeperThanTheLimitInOneFileIsRefused)
{
    test::TempDir dir;
    Files::instance().setRoot(dir.path());
    // The root counts as the first level, which is why both loops start at 1: nested(1) is
    // {"root": {}} and nested(2) is {"root": {"children": [{}]}}. The second loop closes exactly
    // what the first one opened.
    auto nested = [](int levels) {
        std::string text = R"({"root": )";
        for (int level = 1; level < levels; ++level)
            text += R"({"children": [)";
        text += "{}";
        for (int level = 1; level < levels; ++level)
            text += "]}";
        return text + "}";
    };
    test::writeFile(dir / "fits.csb", nested(128));
    test::writeFile(dir / "over.csb", nested(129));
    EXPECT_TRUE(NodeReader::createNode("fits.csb"));
    EXPECT_TRUE(log.errors.empty());
    EXPECT_FALSE(NodeReader::createNode("over.csb"));
    ASSERT_EQ(log.errors.size(), 1u);
    // The full path repeats .children[0] for each of the 128 steps down to the refused node, so
    // only the end of the line is compared.
    EXPECT_TRUE(log.errors[0].ends_with(".children[0]: nodes nested more than 128 deep, the files around it "
                                        "counted; refused"))
        << log.errors[0];
}

} // namespace
} // namespace engine
