/*
 * Builds the welcome pages of the gallery: a single page with a list of permissions, and a walk
 * through three steps whose buttons work. For the walk, a Walk object holds the current step and
 * the login choice, hands its page the values for that step, and replaces them when a button calls
 * go(). The page owns its Walk, so the callbacks and the state they use last as long as the page
 * that can trigger them. Nothing chosen here is stored or acted on.
 */
#include "kit/gallery/WelcomeSurfaces.h"

#include "kit/gallery/Surfaces.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/PermissionRow.h"
#include "kit/ui/WelcomeLayout.h"
#include "kit/ui/WelcomeStepDetail.h"
#include "kit/ui/WelcomeStepRow.h"
#include "kit/ui/WelcomeStepRows.h"
#include "kit/ui/WelcomeStep.h"
#include "kit/ui/WelcomeStepsLayout.h"

#include <QLabel>
#include <QVBoxLayout>


namespace pennwick::gallery {

namespace {

// The three rows differ in their two flags, covering first only, second only and neither. The last
// is numbered 12 instead of 3 to show a number with two digits.
QWidget* permissions()
{
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    const QColor color = sampleBrand().color;
    column->addWidget(new PermissionRow(1, true, false, "Notes folder",
                                        "Pennwick keeps every note as a Markdown file in a folder you choose.",
                                        "Choose Folder…", color, [] {}));
    column->addWidget(new PermissionRow(2, false, true, "Notifications",
                                        "A reminder when today’s note is still empty in the evening.",
                                        "Allow Notifications…", color, [] {}));
    column->addWidget(new PermissionRow(12, false, false, "Sync folder",
                                        "Share your settings between computers through a folder your sync tool "
                                        "already keeps in step.",
                                        "Choose Sync Folder…", color, [] {}));
    return list;
}

QLabel* detailText(const QString& text)
{
    return wrappingLabel(text);
}

QWidget* stepCard(int step)
{
    auto* card = new QWidget;
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const CorvaloBrand brand = sampleBrand();
    if (step == 1) {
        column->addWidget(new WelcomeStepRow(WelcomeStepState::todo, brand, std::nullopt,
                                             WelcomeStepsButton{"Choose Folder…", false, [] {}},
                                             detailText("Pick the folder that holds your notes, or an empty one "
                                                        "for a fresh start.")));
    } else if (step == 2) {
        column->addWidget(new WelcomeStepRow(WelcomeStepState::done, brand, QString("Folder chosen"),
                                             WelcomeStepsButton{"Choose Folder…", false, [] {}},
                                             detailText("~/Documents/Notes")));
        column->addWidget(new WelcomeStepRow(WelcomeStepState::attention, brand, QString("Never shown"),
                                             WelcomeStepsButton{"Choose Sync Folder…", false, [] {}},
                                             detailText("The sync folder you chose last time is missing.")));
        column->addWidget(new WelcomeStepDetail(4, {detailText("Your settings stay on this computer until it "
                                                               "is back."),
                                                    detailText("Nothing is sent anywhere else.")}));
        column->addWidget(new WelcomeStepRow(WelcomeStepState::todo, brand, std::nullopt, std::nullopt,
                                             detailText("Turn on “Open at Login” below to find today’s note "
                                                        "waiting.")));
    } else {
        column->addWidget(new WelcomeStepRow(WelcomeStepState::done, brand, QString("All set"), std::nullopt,
                                             detailText("Press Ctrl+N for a new note, Ctrl+T for today’s.")));
    }
    return card;
}

// One walk through the steps, owned by its page, which its buttons rebuild in place.
class Walk : public QObject {
public:
    // Starts without a parent, so makePage() has to follow; until then nothing owns the object.
    Walk(int step)
        : step_(step)
    {
    }

    WelcomeStepsLayout* makePage()
    {
        auto* page = new WelcomeStepsLayout(sampleBrand(), values(), stepCard(step_));
        // Ties the two lifetimes together: deleting the page deletes this object, and with it the
        // target of the callbacks that captured this. go() also relies on the parent being this
        // page, so it must not be given another one.
        setParent(page);
        return page;
    }

private:
    // Describes the current step in full, reading step_ afresh, so go() must update that first.
    // Optional buttons and the note are set only on the steps that have them.
    WelcomeStep values()
    {
        WelcomeStep s;
        s.title = "Welcome to Pennwick";
        s.lead = "Three short steps, and your notes are ready.";
        s.step = step_;
        s.stepCount = 3;
        s.stepLabel = QString("Step %1 of 3").arg(step_);
        s.stepTitle = step_ == 1 ? "Choose your notes folder" : step_ == 2 ? "Check your setup" : "You’re ready";
        s.isStepDone = step_ == 3;
        s.privacy = "Your notes stay plain files in your folder.";
        s.privacySymbol = "lock";
        // The choice is kept in this object and not in the page's values, so it survives when
        // another step is shown.
        s.opensAtLogin = {[this] { return opensAtLogin_; }, [this](bool on) { opensAtLogin_ = on; }};
        // Skipping jumps straight to the last step, which therefore offers no skip itself.
        if (step_ < 3)
            s.skip = WelcomeStepsButton{"Skip Setup", false, [this] { go(3); }};
        // Step 1 has no way back; this condition is what keeps step_ from reaching 0.
        if (step_ > 1)
            s.back = WelcomeStepsButton{"Back", false, [this] { go(step_ - 1); }};
        // Moves on from steps 1 and 2. On step 3 the button does nothing, so the walk never goes
        // past the last step.
        s.primary = step_ < 3 ? WelcomeStepsButton{"Continue", false, [this] { go(step_ + 1); }}
                               : WelcomeStepsButton{"Start Writing", false, [] {}};
        if (step_ == 2)
            s.note = QString("You can change all of this later in Preferences.");
        return s;
    }

    // Checks no range: the buttons set up in values() only ever ask for steps 1 to 3. The page
    // itself stays and only its content is exchanged.
    void go(int next)
    {
        // Must come first, since values() and stepCard() below both depend on the new step.
        step_ = next;
        static_cast<WelcomeStepsLayout*>(parent())->showStep(values(), stepCard(step_));
    }

    int step_;
    bool opensAtLogin_ = false;
};

// The Walk looks unowned here but belongs to the returned page, so the caller has only the page to
// delete.
WelcomeStepsLayout* walkFrom(int step)
{
    return (new Walk(step))->makePage();
}

} // namespace

QWidget* welcomePage()
{
    auto* extra = wrappingLabel("Notes are plain Markdown files: any editor can open them.");
    // A wrapping label fills the width it is given, so centring has to be set on its text.
    extra->setAlignment(Qt::AlignHCenter);
    return new WelcomeLayout(sampleBrand(), "Welcome to Pennwick",
                             "Write notes as plain files in a folder you choose. Pennwick needs a few things "
                             "from you to get started.",
                             "Your notes never leave your folder.", "lock", [] {}, extra, permissions());
}

// Expects a step from 1 to 3. The number is not checked, and it appears as it is in the "Step %1
// of 3" label.
QWidget* welcomeSteps(int step)
{
    return walkFrom(step);
}

// Puts step 2, the fullest card, into a frame only 520 high to show how the layout copes with a
// short screen. The frame has the layout's own width and no margins, so height is the only thing
// in short supply.
QWidget* welcomeStepsShort()
{
    auto* frame = new QWidget;
    frame->setFixedSize(WelcomeStepsLayout::kWidth, 520);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    // Adding the page makes it a child of the frame. Its Walk remains a child of the page, so the
    // buttons work as before and deleting the frame frees everything.
    column->addWidget(walkFrom(2));
    return frame;
}

} // namespace pennwick::gallery
