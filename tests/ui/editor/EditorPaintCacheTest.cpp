// The editor's cached layers are painted afresh exactly when what they show changes: the size,
// the page, or a value they draw, and not when the meters move or the window repaints.

#include "../support/EditorFixture.h"
#include "../support/Snapshot.h"

#include <functional>

namespace
{
using namespace BrasmoteTests;
using Editor = Brasmote::BrasmoteAudioProcessorEditor;

// Paint counts of the four cached layers at one moment. Two of them are subtracted with since, so
// the builds made while a case is set up do not count.
struct Rebuilds
{
    int window = 0, field = 0, grid = 0, sculpt = 0;

    static Rebuilds of (Editor& e)
    {
        // The step rows add full and partial rebuilds, so repainting a part of the grid counts as
        // a change too.
        return { e.backgroundPicture.getRebuildCount(), e.chamberField.layer.getRebuildCount(), e.stepMatrix.grid.layer.getRebuildCount() + e.stepMatrix.grid.layer.getPartialRebuildCount(), e.sculptPanel.layer.getRebuildCount() };
    }
    Rebuilds since (const Rebuilds& before) const { return { window - before.window, field - before.field, grid - before.grid, sculpt - before.sculpt }; }
};

/** Opens the fixture's steps to the table of cases below. */
class EditorPaintCacheTest : public EditorTest
{
public:
    using EditorTest::ed;
    using EditorTest::proc;
    using EditorTest::tickWith;
};

// One change and the layers it must cause to be painted again. The flags keep the order of the
// counts in Rebuilds, and sculpt is false in every row, even for a resize.
struct Case
{
    const char* name;
    std::function<void (EditorPaintCacheTest&)> change;
    bool window, field, grid, sculpt;
};

// Edits a copy of the selected voice and writes it back. Without refreshAll the editor would not
// be told of an edit made straight on the processor.
void editSelectedVoice (Editor& e, Brasmote::BrasmoteAudioProcessor& p, const std::function<void (Brasmote::VoiceParams&)>& edit)
{
    auto v = p.getVoiceParams (e.selectedVoice);
    edit (v);
    p.setVoiceParams (e.selectedVoice, v);
    e.refreshAll();
}

TEST_F (EditorPaintCacheTest, CachedLayersArePaintedAgainOnlyWhenWhatTheyShowChanged)
{
    Brasmote::UiMeterSnapshot still;
    still.playingBank = 0;

    // The processor outlives each case, so the voice edits build on one another. The colour case
    // leaves model at 0, and the next case therefore moves it to 1, which is a real change of
    // name.
    const Case cases[] = {
        { "a repaint alone", [] (auto& t)
            { t.ed().repaint(); },
            false,
            false,
            false,
            false },
        { "meters that move", [] (auto& t)
            {
                Brasmote::UiMeterSnapshot s;
                s.masterPeakL = 0.8f;
                s.signal = 0.9f;
                s.voiceMeter[1] = 0.05f; // below the key's lit level: the rows show nothing new
                t.tickWith (s);
            },
            false,
            false,
            false,
            false },
        { "a resize", [] (auto& t)
            { t.ed().setSize (1600, 1040); },
            true,
            true,
            true,
            false },
        // The master page's layer was built before and still matches: it is kept.
        { "the master page", [] (auto& t)
            { t.ed().setViewPage (1); },
            true,
            false,
            false,
            false },
        { "the selected voice's colour", [] (auto& t)
            { editSelectedVoice (t.ed(), t.proc(), [] (auto& v)
                  { v.role = (v.role + 1) % 5; v.model = 0; }); },
            true,
            false,
            true,
            false },
        { "a model name", [] (auto& t)
            { editSelectedVoice (t.ed(), t.proc(), [] (auto& v)
                  { v.model = (v.model + 1) % 3; }); },
            false,
            false,
            true,
            false },
        { "a locked voice", [] (auto& t)
            { editSelectedVoice (t.ed(), t.proc(), [] (auto& v)
                  { v.locked = ! v.locked; }); },
            false,
            false,
            true,
            false },
    };

    for (const auto& c : cases)
    {
        // A new editor per case starts with its own layers and counts, whatever the case before
        // did.
        editor.reset (dynamic_cast<Editor*> (processor->createEditor()));
        tickWith (still);
        renderComponent (ed());
        ed().setViewPage (1); // the master page's layers are built once too
        renderComponent (ed());
        ed().setViewPage (0);
        renderComponent (ed());

        // Taken after both pages have been rendered and page 0 is back; any earlier, first builds
        // would be counted as rebuilds.
        const auto before = Rebuilds::of (ed());
        c.change (*this);
        // The counts are read only after a render, so a layer rebuilt while painting has had its
        // chance.
        renderComponent (ed());
        const auto d = Rebuilds::of (ed()).since (before);
        // Compared as yes or no, since a layer may be built more than once for one change; only
        // the window's is held to a single build below.
        EXPECT_EQ (d.window > 0, c.window) << c.name << ": the window's layer";
        EXPECT_EQ (d.field > 0, c.field) << c.name << ": the chamber field's layer";
        EXPECT_EQ (d.grid > 0, c.grid) << c.name << ": the step rows";
        EXPECT_EQ (d.sculpt > 0, c.sculpt) << c.name << ": the sculpt panel's layer";
        EXPECT_LE (d.window, 1) << c.name << ": once per change, not per paint";
    }
}

} // namespace
