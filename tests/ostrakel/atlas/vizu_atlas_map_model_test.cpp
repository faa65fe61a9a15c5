// The map sheet screen's state: choosing, loading with stale results dropped, paging, picking a
// file of the user, and the selection with its crop and citation.
#include "ostrakel/atlas/vizu_atlas_map_model.hpp"

#include "map_files_fixture.hpp"
#include "ostrakel/atlas/vizu_atlas_map_text.hpp"
#include "ostrakel/text/i18n.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <thread>

namespace ostrakel_tests::vizu_atlas_map_model_test_cpp {

namespace {

namespace fs = std::filesystem;
using namespace ostrakel;
using VizuAtlasMap::Purpose;
using VizuAtlasMap::Reason;

// Drives the screen's model through choosing a sheet, loading, paging, picking and selecting, with
// a repo that reads its files from a map in memory. Work is split in three: a begin call hands out
// a job, the job's run may go on another thread, and a finish call brings the result back. The
// tests put newer actions between begin and finish to see that late results are dropped. The fake
// network fails as offline and the clock stands at 77, so no outcome depends on the outside world.
class NoNetwork final : public VizuAtlasMap::Http {
public:
    VizuAtlasMap::Reply get(const std::string&, const CancellationToken&) override {
        throw VizuAtlasMap::NetError(Reason::offline);
    }
};

// The lookup holds its own copy of the map, so it lives as long as the repo does. A name that is
// not in the map gives no bytes, which the model reports as a file not found.
std::shared_ptr<const VizuAtlasMapRepo> repoWith(std::map<std::string, std::string> bundle) {
    return std::make_shared<const VizuAtlasMapRepo>(
        fs::temp_directory_path() / "trevanor-map-model-unused", std::make_shared<NoNetwork>(),
        [] { return std::int64_t{77}; },
        [bundle](const std::string& name) -> std::optional<std::string> {
            const auto found = bundle.find(name);
            return found == bundle.end() ? std::nullopt : std::optional(found->second);
        });
}

VizuAtlasMap::Sheet bundledSheet(std::string id, std::string file, int page = 1) {
    VizuAtlasMap::Sheet s;
    s.planId = std::move(id);
    s.title = "Plan " + s.planId;
    s.kind = "passage-plan";
    s.rightsMode = "bundled";
    s.bundledFile = std::move(file);
    s.page = page;
    return s;
}

// Runs one load from begin to finish. The join comes before finishLoad, so the result is not read
// while the thread still writes it. A failed ASSERT leaves only this helper and not the calling
// test, so callers check the model's state afterwards.
void loadNow(VizuAtlasMapModel& model, bool force = false) {
    auto job = model.beginLoad(force);
    ASSERT_TRUE(job);
    VizuAtlasMapLoaded result;
    std::thread([&] { result = job->run(); }).join();
    model.finishLoad(job->token, result);
}

TEST(VizuAtlasMapModel, LoadOpensAtTheSheetPageClamped) {
    VizuAtlasMapModel model(repoWith({{"three.pdf", trevanor_test::makePdf(3)}}));
    EXPECT_FALSE(model.beginLoad(false)); // nothing chosen
    EXPECT_EQ(model.generation(), 0u);
    // The file has three pages, so a sheet page of 7 opens at 3, 0 opens at 1 and 2 stays as it
    // is. The model is reused, so each round also replaces the sheet and file of the round before.
    for (const auto& [sheetPage, shown] :
         std::vector<std::pair<int, int>>{{7, 3}, {0, 1}, {2, 2}}) {
        model.choose(bundledSheet("a", "three.pdf", sheetPage));
        EXPECT_TRUE(model.onDevice());
        loadNow(model);
        EXPECT_FALSE(model.busy());
        EXPECT_FALSE(model.failure());
        ASSERT_TRUE(model.shown());
        EXPECT_EQ(model.page(), shown) << sheetPage;
        EXPECT_EQ(model.ready()->kind, "pdf");
    }
    // Paging clamps in the same way: 0 becomes page 1 and 99 becomes page 3. The tap in between
    // sets a crop corner, so that the last check has something to see cleared.
    model.draw(0);
    EXPECT_EQ(model.page(), 1);
    model.tap({1, 1});
    model.draw(99);
    EXPECT_EQ(model.page(), 3);
    EXPECT_FALSE(model.cropA); // any page change clears the crop
}

TEST(VizuAtlasMapModel, NewerActionDropsAndCancelsAnOlderLoad) {
    VizuAtlasMapModel model(repoWith({{"one.pdf", trevanor_test::makePdf(1)}}));
    model.choose(bundledSheet("a", "one.pdf"));
    // This job is left unrun while another sheet is chosen, which must end the busy state and
    // cancel the job's own token.
    auto job = model.beginLoad(false);
    ASSERT_TRUE(job);
    EXPECT_TRUE(model.busy());
    model.choose(bundledSheet("b", "one.pdf"));
    EXPECT_FALSE(model.busy());
    EXPECT_TRUE(job->cancel.isCancelled());
    // The late result is a failure on purpose. If its outdated token were accepted, sheet b would
    // show an error that belongs to sheet a.
    model.finishLoad(job->token, VizuAtlasMapLoaded(VizuAtlasMapFailed{Reason::server, 500}));
    EXPECT_FALSE(model.failure());
    EXPECT_FALSE(model.ready());
    EXPECT_EQ(model.chosen()->planId, "b");
}

TEST(VizuAtlasMapModel, FailuresBecomeTexts) {
    // The language is shared by the whole test program, so the old one is put back at the end.
    const std::string before = I18n::language();
    I18n::setLanguage("en");
    // The bad PDF carries the signature of its type but no document behind it, and the PNG is only
    // a header, so the load can succeed and the failure comes from opening the pages.
    VizuAtlasMapModel model(repoWith(
        {{"bad.pdf", "%PDF-1.4 not really"}, {"bad.png", trevanor_test::pngHeader(10, 10)}}));
    model.choose(bundledSheet("a", "missing.pdf"));
    loadNow(model);
    // The second argument is empty because no server answered, so there is no status to put into
    // the text.
    EXPECT_EQ(model.failure(), VizuAtlasMap::reasonText(Reason::notFound, std::nullopt));
    model.choose(bundledSheet("a", "bad.pdf"));
    loadNow(model);
    EXPECT_EQ(model.failure(), VizuAtlasMap::pagesText());
    EXPECT_FALSE(model.pages());
    model.choose(bundledSheet("a", "bad.png"));
    loadNow(model);
    EXPECT_EQ(model.failure(), VizuAtlasMap::Text::text("ERR_BAD_FILE"));
    // If the key had no text and came back as itself, the comparison above would still hold. This
    // check rules that out.
    EXPECT_FALSE(model.failure()->starts_with("ERR_"));
    I18n::setLanguage(before);
}

TEST(VizuAtlasMapModel, SelectionCutsTheCropAndCitesTheSheet) {
    VizuAtlasMapModel model(repoWith({{"one.pdf", trevanor_test::makePdf(1, 200, 100)}}));
    const auto sheet = bundledSheet("a", "one.pdf");
    model.choose(sheet);
    loadNow(model);
    ASSERT_TRUE(model.shown());
    // A selection is given only for the chosen sheet, so a picture of one sheet cannot be cited
    // under another.
    EXPECT_FALSE(model.selection(bundledSheet("other", "one.pdf"), Purpose::plan));

    // One corner is not yet a crop, so the whole page is cut, at its rendered width of 2048.
    model.tap({100, 100});
    auto whole = model.selection(sheet, Purpose::plan);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->image.width, 2048);
    EXPECT_FALSE(whole->source.crop);

    model.tap({1024, 512}); // second corner above and left of... any order gives one crop
    auto cut = model.selection(sheet, Purpose::reference);
    ASSERT_TRUE(cut);
    // The corners are (100, 100) and (1024, 512) in pixels of the rendered page, so the cut is
    // 1024 - 100 = 924 wide and 512 - 100 = 412 high.
    EXPECT_EQ(cut->image.width, 924);
    EXPECT_EQ(cut->image.height, 412);
    ASSERT_TRUE(cut->source.crop);
    EXPECT_EQ(cut->source.purpose, "reference");
    EXPECT_EQ(cut->source.bundledFile, "one.pdf");
    EXPECT_EQ(cut->source.sha256, model.ready()->sha256);
    EXPECT_EQ(cut->source.page, 1);

    model.tap({5, 5});
    model.tap({5, 5}); // coinciding corners: no valid crop, the whole page
    const auto same = model.selection(sheet, Purpose::plan);
    ASSERT_TRUE(same);
    EXPECT_FALSE(same->source.crop);
    EXPECT_EQ(same->image.width, 2048);

    model.setPurpose(Purpose::profile);
    EXPECT_FALSE(model.confirmed);
}

TEST(VizuAtlasMapModel, PickedFileStandsForTheChosenSheet) {
    auto repo = repoWith({});
    VizuAtlasMapModel model(repo);
    // The sheet names a file the repo does not have, so only the picked bytes can supply pages.
    // The sheet's page 2 still decides where the four-page file opens.
    const auto sheet = bundledSheet("a", "nowhere.pdf", 2);
    model.choose(sheet);
    model.pick(repo->fromBytes(trevanor_test::makePdf(4)));
    EXPECT_EQ(model.chosen()->planId, "a");
    EXPECT_EQ(model.page(), 2);
    const auto selected = model.selection(sheet, Purpose::plan);
    ASSERT_TRUE(selected);
    // A picked file is stamped by the repo's clock, here the fixed 77.
    EXPECT_EQ(selected->source.fetchedAt, 77);
    EXPECT_TRUE(model.ready()->fromFile);

    // A failed pick takes away the picture of the earlier one but keeps the sheet chosen, so
    // another file can be picked for it.
    model.pick(VizuAtlasMapLoaded(VizuAtlasMapFailed{Reason::notFound, std::nullopt}));
    EXPECT_TRUE(model.failure());
    EXPECT_FALSE(model.shown());
    EXPECT_EQ(model.chosen()->planId, "a");
}

} // namespace

TEST(VizuAtlasMapModel, PageDrawnOffTheMainThreadIsDroppedWhenOvertaken) {
    VizuAtlasMapModel model(repoWith({{"three.pdf", trevanor_test::makePdf(3)}}));
    EXPECT_FALSE(model.beginDraw(2)); // no file yet
    model.choose(bundledSheet("p", "three.pdf"));
    loadNow(model);
    ASSERT_TRUE(model.shown());
    model.tap({1, 1});

    // Both jobs are taken before either runs, so the second overtakes the first. Beginning a draw
    // leaves the shown page and the crop alone; only an accepted finish changes them.
    auto older = model.beginDraw(2);
    auto newer = model.beginDraw(9);
    ASSERT_TRUE(older && newer);
    EXPECT_EQ(newer->page, 3);  // clamped
    EXPECT_EQ(model.page(), 1); // the shown page stays until the render is back
    EXPECT_TRUE(model.cropA.has_value());
    std::optional<ImageCodec::Picture> a, b;
    std::thread([&] {
        a = older->run();
        b = newer->run();
    }).join();
    model.finishDraw(*older, a);
    EXPECT_EQ(model.page(), 1);
    model.finishDraw(*newer, b);
    EXPECT_EQ(model.page(), 3);
    EXPECT_FALSE(model.cropA);
    EXPECT_EQ(model.shown(), b);

    // A render that fails says so and shows nothing.
    auto failing = model.beginDraw(1);
    // The job is not run; the empty picture stands for a render that failed.
    model.finishDraw(*failing, std::nullopt);
    EXPECT_FALSE(model.shown());
    EXPECT_EQ(model.failure(), VizuAtlasMap::Text::text("PAGE_FAIL"));

    // A render of a file that has since been replaced is dropped too.
    auto stale = model.beginDraw(2);
    // The same sheet and file are loaded again, so only the order of actions marks the draw as
    // stale. If it were accepted, the page would turn to 2.
    model.choose(bundledSheet("p", "three.pdf"));
    loadNow(model);
    model.finishDraw(*stale, b);
    EXPECT_EQ(model.page(), 1);
}

} // namespace ostrakel_tests::vizu_atlas_map_model_test_cpp
