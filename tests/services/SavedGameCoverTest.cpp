// A saved game's cover: the game's picture, scaled down, asked for when the snapshot is
// written and stored beside it when it arrives; without a picture (headless) the snapshot
// keeps none and the log says so once.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/ImageScale.h"
#include "services/SocialFixture.h"
#include "support/BootedGame.h"

namespace mr {
namespace {

using engine::ImageSize;

TEST(SavedGameCover, FitsTheBoxKeepingItsShapeAndNeverGrows) {
    struct Case {
        int w, h, maxW, maxH;
        ImageSize expected;
    };
    const Case cases[] = {
        {1280, 720, 320, 180, {320, 180}},   // the same shape: the whole box
        {2560, 1080, 320, 180, {320, 135}},  // wider: the width decides
        {600, 760, 320, 180, {142, 180}},    // taller: the height decides
        {1777, 800, 320, 180, {320, 144}},
        {200, 100, 320, 180, {200, 100}},  // small already: as it is
        {5000, 1, 320, 180, {320, 1}},     // never a side of 0
        {0, 720, 320, 180, {0, 0}},
        {1280, 720, 0, 180, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const ImageSize got = engine::fitWithin(c.w, c.h, c.maxW, c.maxH);
        EXPECT_EQ(got.width, c.expected.width);
        EXPECT_EQ(got.height, c.expected.height);
    }
}

TEST(SavedGameCover, EachPixelIsTheAverageOfTheBlockItCovers) {
    // 4x2 pixels with a padded pitch: left block black and white, right block red and blue.
    const int pitch = 4 * 3 + 4;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(pitch) * 2, 0xEE);
    auto set = [&](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        std::uint8_t* p = &rgb[static_cast<std::size_t>(y) * pitch + x * 3];
        p[0] = r;
        p[1] = g;
        p[2] = b;
    };
    set(0, 0, 0, 0, 0);
    set(1, 0, 255, 255, 255);
    set(0, 1, 0, 0, 0);
    set(1, 1, 255, 255, 255);
    set(2, 0, 255, 0, 0);
    set(3, 0, 255, 0, 0);
    set(2, 1, 0, 0, 255);
    set(3, 1, 0, 0, 255);
    const std::vector<std::uint8_t> out = engine::scaleDownRgb(rgb.data(), 4, 2, pitch, 2, 1);
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{128, 128, 128, 128, 0, 128}));
    // Same size: the pixels themselves, packed without the padding.
    const std::vector<std::uint8_t> same = engine::scaleDownRgb(rgb.data(), 4, 2, pitch, 4, 2);
    ASSERT_EQ(same.size(), 24u);
    EXPECT_EQ(same[3], 255);
    EXPECT_EQ(same[12], 0);
    EXPECT_EQ(same[23], 255);
    // Growing, a short pitch or no pixels: nothing.
    EXPECT_TRUE(engine::scaleDownRgb(rgb.data(), 4, 2, pitch, 8, 2).empty());
    EXPECT_TRUE(engine::scaleDownRgb(rgb.data(), 4, 2, 11, 2, 1).empty());
    EXPECT_TRUE(engine::scaleDownRgb(nullptr, 4, 2, pitch, 2, 1).empty());
}

// A few bytes that start as a PNG file does.
std::vector<std::uint8_t> fakePng(std::uint8_t tag) {
    return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, tag};
}

int linesWith(const Game& game, const std::string& text) {
    int n = 0;
    for (const std::string& l : game.log().captured()) {
        n += l.find(text) != std::string::npos ? 1 : 0;
    }
    return n;
}

TEST(SavedGameCover, HeadlessSnapshotsKeepNoCoverAndTheLogSaysSoOnce) {
    test::TempDir machine;
    test::PlayerGame g(machine.path(), "");
    g.lateStart();
    ASSERT_TRUE(g.saved->isAuthenticated());
    // The composition root binds the capture; the headless renderer has no picture.
    ASSERT_TRUE(static_cast<bool>(g.saved->captureCover));
    g.saved->SaveSnapshot("Extra", "one", {1});
    g.saved->SaveSnapshot("Extra", "two", {2});
    g.frames(2);
    EXPECT_FALSE(std::filesystem::exists(g.saved->snapshotFolder() / "Extra.png"));
    const auto meta = g.saved->storedMetadata("Extra");
    ASSERT_TRUE(meta.has_value());
    EXPECT_FALSE(meta->hasCover);
    EXPECT_TRUE(g.saved->coverImage("Extra").empty());
    EXPECT_EQ(linesWith(g.game, "saved without a cover image"), 1);
}

// The renderer's part played by the test: the picture is handed over when it says.
struct PendingCapture {
    LocalSavedGames::CoverCallback done;
    int requests = 0;
};

void bindCapture(LocalSavedGames& saved, PendingCapture& capture) {
    saved.captureCover = [&capture](LocalSavedGames::CoverCallback done) {
        capture.done = std::move(done);
        ++capture.requests;
        return true;
    };
}

TEST(SavedGameCover, ACoverThatArrivesIsStoredBesideTheSnapshotAndReadBack) {
    test::TempDir machine;
    test::PlayerGame g(machine.path(), "alice");
    g.lateStart();
    ASSERT_TRUE(g.saved->isAuthenticated());
    PendingCapture capture;
    bindCapture(*g.saved, capture);
    const std::filesystem::path cover = g.saved->snapshotFolder() / "Extra.png";

    g.saved->SaveSnapshot("Extra", "first", {1, 2, 3});
    ASSERT_EQ(capture.requests, 1);
    EXPECT_FALSE(g.saved->storedMetadata("Extra")->hasCover);  // not drawn yet
    capture.done(fakePng(1));
    EXPECT_TRUE(std::filesystem::exists(cover));
    auto meta = g.saved->storedMetadata("Extra");
    ASSERT_TRUE(meta.has_value());
    EXPECT_TRUE(meta->hasCover);
    EXPECT_EQ(meta->description, "first");
    EXPECT_EQ(g.saved->coverImage("Extra"), fakePng(1));

    // A later save names the earlier cover until its own arrives, then replaces it.
    g.frames(60);
    g.saved->SaveSnapshot("Extra", "second", {4});
    ASSERT_EQ(capture.requests, 2);
    meta = g.saved->storedMetadata("Extra");
    EXPECT_TRUE(meta->hasCover);
    EXPECT_EQ(meta->description, "second");
    const double played = meta->playedSeconds;
    EXPECT_GT(played, 0.5);
    capture.done(fakePng(2));
    meta = g.saved->storedMetadata("Extra");
    EXPECT_EQ(meta->description, "second");
    EXPECT_DOUBLE_EQ(meta->playedSeconds, played);
    EXPECT_EQ(g.saved->coverImage("Extra"), fakePng(2));

    // A picture that could not be read keeps the cover there is.
    g.saved->SaveSnapshot("Extra", "third", {5});
    capture.done({});
    EXPECT_EQ(g.saved->coverImage("Extra"), fakePng(2));

    // Deleted before its cover arrives: the cover is dropped with it.
    g.saved->SaveSnapshot("Extra", "fourth", {6});
    g.saved->DeleteSnapshot("Extra");
    capture.done(fakePng(3));
    EXPECT_FALSE(std::filesystem::exists(cover));
    EXPECT_TRUE(g.saved->coverImage("Extra").empty());
}

TEST(SavedGameCover, OnlyAPngFileOfBoundedSizeIsReadBack) {
    test::TempDir machine;
    test::PlayerGame g(machine.path(), "");
    g.lateStart();
    PendingCapture capture;
    bindCapture(*g.saved, capture);
    g.saved->SaveSnapshot("Extra", "first", {1});
    // Too large to keep: not written.
    std::vector<std::uint8_t> huge = fakePng(9);
    huge.resize(LocalSavedGames::MAX_COVER_BYTES + 1, 0);
    capture.done(huge);
    EXPECT_FALSE(std::filesystem::exists(g.saved->snapshotFolder() / "Extra.png"));
    // A file that is not a PNG, put there by hand, is not a cover.
    {
        std::FILE* f = std::fopen((g.saved->snapshotFolder() / "Extra.png").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("not a picture", f);
        std::fclose(f);
    }
    EXPECT_TRUE(g.saved->coverImage("Extra").empty());
    EXPECT_TRUE(g.saved->coverImage("../Extra").empty());
}

TEST(SavedGameCover, InMemorySnapshotsKeepTheirCoverToo) {
    test::BootedGame b(1);
    auto* saved = dynamic_cast<LocalSavedGames*>(b.game.find<ISavedGames>());
    ASSERT_NE(saved, nullptr);
    ASSERT_TRUE(saved->folder().empty());
    saved->login();
    b.game.frame();
    ASSERT_TRUE(saved->isAuthenticated());
    PendingCapture capture;
    bindCapture(*saved, capture);
    saved->SaveSnapshot("Extra", "first", {1});
    ASSERT_EQ(capture.requests, 1);
    capture.done(fakePng(4));
    EXPECT_EQ(saved->coverImage("Extra"), fakePng(4));
    saved->DeleteSnapshot("Extra");
    EXPECT_TRUE(saved->coverImage("Extra").empty());
}

}  // namespace
}  // namespace mr
