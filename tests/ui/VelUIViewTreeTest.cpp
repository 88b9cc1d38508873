/*
 * Checks the view tree of VelUIView. It covers adding, inserting, moving and removing children
 * with their reference counts, the refusal of cycles, which changes mark a parent for layout, the
 * order of tree hooks, and lookups. It also covers focus handling, what removal or destruction
 * does to a focused view, batch child operations, background styles and the tree dump. Views come
 * from VelRef::adopt or addProbe, whose ProbeView records hooks, deaths and focus events that the
 * tests compare against. The fixture clears the shared focus holder before and after each test so
 * focus does not carry across tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/VelRef.h"
#include "math/VelColor4F.h"
#include "graphics/VelDrawStyle.h"
#include "ui/VelUIView.h"
#include "ViewProbe.h"

namespace {

using viewtest::addProbe;
using viewtest::ProbeView;

// Every test starts and ends without a focused view.
class ViewTree : public ::testing::Test {
protected:
    void SetUp() override { VelUIView::releaseFocusHolder(); }
    void TearDown() override { VelUIView::releaseFocusHolder(); }
};

TEST_F(ViewTree, AddRetainsAndMovesBetweenParents)
{
    // adopt keeps the creation reference, so each view starts at count 1.
    VelRef<VelUIView> a = VelRef<VelUIView>::adopt(new VelUIView());
    VelRef<VelUIView> b = VelRef<VelUIView>::adopt(new VelUIView());
    VelRef<VelUIView> child = VelRef<VelUIView>::adopt(new VelUIView());

    // The parent adds its own reference, which makes 2.
    a->addChild(child.get());
    EXPECT_EQ(child->retainCount(), 2);
    EXPECT_EQ(child->parent(), a.get());

    b->addChild(child.get());
    EXPECT_EQ(child->retainCount(), 2);  // a's reference went with the move
    EXPECT_EQ(a->childCount(), 0);
    EXPECT_EQ(a->indexOfChild(child.get()), -1);  // a's emptied list is gone
    EXPECT_EQ(b->indexOfChild(child.get()), 0);
    EXPECT_EQ(child->parent(), b.get());
}

TEST_F(ViewTree, ReAddingMovesToTheEndWithTheSameCount)
{
    VelRef<VelUIView> parent = VelRef<VelUIView>::adopt(new VelUIView());
    ProbeView* first = addProbe(parent.get());
    ProbeView* second = addProbe(parent.get());
    // The extra retain keeps first at count 2 across the re-add, which shows the parent neither
    // drops nor doubles its reference. The velRelease at the end undoes it.
    first->retain();
    parent->addChild(first);
    EXPECT_EQ(parent->childCount(), 2);
    EXPECT_EQ(parent->childAt(0), second);
    EXPECT_EQ(parent->lastChild(), first);
    EXPECT_EQ(first->retainCount(), 2);
    velRelease(first);
}

TEST_F(ViewTree, AddingToItselfOrToADescendantIsRefused)
{
    VelRef<VelUIView> root = VelRef<VelUIView>::adopt(new VelUIView());
    ProbeView* middle = addProbe(root.get());
    ProbeView* leaf = addProbe(middle);

    // Each call would make a view its own ancestor. All are refused, leaving the links and root's
    // single reference as they were.
    root->addChild(root.get());
    middle->addChild(root.get());
    leaf->addChild(root.get());
    leaf->insertChildAt(middle, 0);

    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(root->childCount(), 1);
    EXPECT_EQ(middle->parent(), root.get());
    EXPECT_EQ(leaf->parent(), middle);
    EXPECT_EQ(leaf->childCount(), 0);
    EXPECT_EQ(root->retainCount(), 1);
}

TEST_F(ViewTree, InsertPlacesBeforeTheIndexAndAppendsPastTheEnd)
{
    struct Case {
        uint32_t index;
        int32_t expectedPosition;
    };
    // An index at or past the count, including UINT32_MAX, appends at position 2.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{7, 2}, Case{UINT32_MAX, 2}}) {
        VelRef<VelUIView> parent = VelRef<VelUIView>::adopt(new VelUIView());
        addProbe(parent.get());
        addProbe(parent.get());
        // new starts the view at 1 and the parent adds one. The velRelease below drops the test's
        // reference, leaving the parent as owner.
        auto* inserted = new ProbeView();
        parent->insertChildAt(inserted, c.index);
        EXPECT_EQ(parent->childCount(), 3) << c.index;
        EXPECT_EQ(parent->indexOfChild(inserted), c.expectedPosition) << c.index;
        velRelease(inserted);
    }
}

TEST_F(ViewTree, InsertingAChildOfTheSameViewMovesIt)
{
    struct Case {
        uint32_t from;
        uint32_t index;  // counted in the list before the move
        std::vector<int> order;
    };
    // The index counts in the list before the move. Moving tag 0 to index 2 puts it before tag 2,
    // giving 1 0 2. An index past the end appends. Moving 1 to 1 leaves the order alone.
    const Case cases[] = {
        {0, 2, {1, 0, 2}},
        {2, 0, {2, 0, 1}},
        {0, 3, {1, 2, 0}},
        {1, 9, {0, 2, 1}},
        {1, 1, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        VelRef<VelUIView> parent = VelRef<VelUIView>::adopt(new VelUIView());
        for (int tag = 0; tag < 3; ++tag)
            addProbe(parent.get())->setTag(tag);
        VelUIView* moved = parent->childAt(c.from);
        parent->insertChildAt(moved, c.index);
        std::vector<int> order;
        // childAt returns null past the end, which ends the walk.
        for (uint32_t i = 0; VelUIView* child = parent->childAt(i); ++i)
            order.push_back(child->tag());
        EXPECT_EQ(order, c.order) << c.from << " to " << c.index;
        // A move within the same parent neither releases nor adds a reference, so the parent's
        // single reference remains.
        EXPECT_EQ(moved->retainCount(), 1);
    }
}

// Which tree changes mark the parent for layout: its own wrapping, children
// gravity and (for additions) relayoutOnChildChange, or a child's own gravity.
TEST_F(ViewTree, TreeChangesMarkTheParentByItsFlags)
{
    using namespace VelViewFlags;
    enum Op { Add, Insert, InsertIntoEmpty, Remove };
    struct Case {
        const char* name;
        Op op;
        uint32_t parentFlags;
        uint32_t childFlags;
        bool marked;
    };
    // Add and insert differ: relayoutOnChildChange and a child's own gravity mark the parent only
    // on add. An insert into a view that has no list yet acts as an add and does mark.
    const Case cases[] = {
        {"add to a plain view", Add, 0, 0, false},
        {"add to a wrapping view", Add, wrapWidth, 0, true},
        {"add under children gravity", Add, childrenCenterX, 0, true},
        {"add under relayoutOnChildChange", Add, relayoutOnChildChange, 0, true},
        {"add a child with own gravity", Add, 0, alignRight, true},
        {"insert into a wrapping view", Insert, wrapHeight, 0, true},
        {"insert under relayoutOnChildChange", Insert, relayoutOnChildChange, 0, false},
        {"insert a child with own gravity", Insert, 0, alignRight, false},
        {"insert without a list adds", InsertIntoEmpty, relayoutOnChildChange, 0, true},
        {"remove from a wrapping view", Remove, wrapWidth, 0, true},
        {"remove under children gravity", Remove, childrenBottom, 0, true},
        {"remove under relayoutOnChildChange", Remove, relayoutOnChildChange, 0, false},
    };
    for (const Case& c : cases) {
        VelRef<VelUIView> parent = VelRef<VelUIView>::adopt(new VelUIView(c.parentFlags));
        // InsertIntoEmpty leaves the parent without any child, so insertChildAt finds no list.
        ProbeView* existing = c.op == InsertIntoEmpty ? nullptr : addProbe(parent.get());
        VelRef<ProbeView> child = VelRef<ProbeView>::adopt(new ProbeView(VelRectF(), c.childFlags));
        // The mark is cleared after setup, so only the operation under test can set it.
        parent->setNeedsLayout(false);
        switch (c.op) {
        case Add: parent->addChild(child.get()); break;
        case Insert:
        case InsertIntoEmpty: parent->insertChildAt(child.get(), 0); break;
        case Remove: parent->removeChild(existing); break;
        }
        EXPECT_EQ(parent->needsLayout(), c.marked) << c.name;
    }
}

// Records the tree hooks of the views sharing a log, by name.
struct HookView : VelUIView {
    // The log is held by pointer only, so the test's vector must outlive these views.
    HookView(const char* name, std::vector<std::string>* log) : name_(name), log_(log) {}
    void didAddSubview() override { note("added a child"); }
    void didMoveToSuperview() override { note("moved in"); }
    void didRemoveSubview(VelUIView*) override { note("lost a child"); }
    void didRemoveFromSuperview(VelUIView*) override { note("moved out"); }
    void note(const char* what) { log_->push_back(name_ + ": " + what); }
    std::string name_;
    std::vector<std::string>* log_;
};

TEST_F(ViewTree, TreeHooksRunInOrderOnAddMoveAndRemove)
{
    std::vector<std::string> log;
    VelRef<HookView> a = VelRef<HookView>::adopt(new HookView("a", &log));
    VelRef<HookView> b = VelRef<HookView>::adopt(new HookView("b", &log));
    VelRef<HookView> child = VelRef<HookView>::adopt(new HookView("child", &log));
    a->addChild(child.get());
    EXPECT_EQ(log, (std::vector<std::string>{"a: added a child", "child: moved in"}));
    log.clear();
    // Inserting into b first takes child out of a, so child's and a's removal hooks run before b's
    // add hooks.
    b->insertChildAt(child.get(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"child: moved out", "a: lost a child", "b: added a child",
                                             "child: moved in"}));
    log.clear();
    // Removing child runs its own hook before its parent's.
    b->removeChild(child.get());
    EXPECT_EQ(log, (std::vector<std::string>{"child: moved out", "b: lost a child"}));
}

TEST_F(ViewTree, LookupsByIndexTagAndType)
{
    VelRef<VelUIView> root = VelRef<VelUIView>::adopt(new VelUIView());
    ProbeView* a = addProbe(root.get());
    ProbeView* b = addProbe(root.get());
    a->setTag(5);
    b->setTag(5);
    ProbeView* leaf = addProbe(b);
    VelUIView stranger;

    // childWithTag returns the first match in list order, so a wins over b.
    EXPECT_EQ(root->childWithTag(5), a);
    EXPECT_EQ(root->childWithTag(6), nullptr);
    EXPECT_EQ(root->childAt(2), nullptr);
    EXPECT_EQ(root->indexOfChild(nullptr), -1);
    // indexOfChild returns -1 for a null child and -2 for a view missing from an existing list.
    EXPECT_EQ(root->indexOfChild(&stranger), -2);
    EXPECT_EQ(leaf->rootView(), root.get());
    // The search starts at the view itself, so leaf matches its own type.
    EXPECT_EQ(leaf->ancestorOfType(VelUIView::TypeView), leaf);
    EXPECT_EQ(leaf->ancestorOfType(VelUIView::TypeDialog), nullptr);
}

TEST_F(ViewTree, RemovalsReleaseAndKeepOrder)
{
    int deaths = 0;
    VelRef<VelUIView> parent = VelRef<VelUIView>::adopt(new VelUIView());
    // Each probe bumps deaths when it is destroyed, so the count shows which removals released the
    // last reference.
    ProbeView* a = addProbe(parent.get(), VelRectF(), 0, &deaths);
    ProbeView* b = addProbe(parent.get(), VelRectF(), 0, &deaths);
    ProbeView* c = addProbe(parent.get(), VelRectF(), 0, &deaths);
    ProbeView* d = addProbe(parent.get(), VelRectF(), 0, &deaths);
    b->setTag(9);
    d->setHidden(1);

    // The parent is the only owner of each probe, so each removal destroys one child.
    parent->removeChildAt(0);
    EXPECT_EQ(deaths, 1);
    parent->removeChildAt(10);  // out of range: nothing
    // This removes b (tag 9); removeHiddenChildren then removes d, which leaves only c.
    parent->removeChildWithTag(9);
    EXPECT_EQ(deaths, 2);
    parent->removeHiddenChildren();
    EXPECT_EQ(deaths, 3);
    ASSERT_EQ(parent->childCount(), 1);
    EXPECT_EQ(parent->childAt(0), c);
    (void)a;
    (void)b;
    (void)d;

    parent->removeAllChildren();
    EXPECT_EQ(deaths, 4);
    EXPECT_EQ(parent->childCount(), 0);
}

TEST_F(ViewTree, ChildDeletedWhileListedLeavesTheParentOnce)
{
    int deaths = 0;
    auto* parent = new VelUIView();
    auto* child = new ProbeView(VelRectF(), 0, &deaths);
    parent->addChild(child);
    // After this release, only the parent's reference keeps the child alive.
    velRelease(child);
    // A second probe shows that the parent's later release still destroys the remaining child.
    addProbe(parent, VelRectF(), 0, &deaths);

    delete child;  // deleted without a release while the parent lists it
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(parent->childCount(), 1);
    velRelease(parent);  // must not release the deleted child again
    EXPECT_EQ(deaths, 2);
}

TEST_F(ViewTree, DestroyingAParentReleasesItsChildrenOnce)
{
    int deaths = 0;
    auto* parent = new VelUIView();
    ProbeView* kept = addProbe(parent, VelRectF(), 0, &deaths);
    addProbe(parent, VelRectF(), 0, &deaths);
    // The extra reference keeps this child alive through the parent's destruction; the other child
    // dies.
    kept->retain();
    velRelease(parent);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->parent(), nullptr);
    EXPECT_EQ(kept->retainCount(), 1);
    velRelease(kept);
    EXPECT_EQ(deaths, 2);
}

TEST_F(ViewTree, FocusMovesWithItsHooks)
{
    VelRef<ProbeView> a = VelRef<ProbeView>::adopt(new ProbeView());
    VelRef<ProbeView> b = VelRef<ProbeView>::adopt(new ProbeView());

    // Becoming focused runs the view's become hook; focus moving away from it runs its resign
    // hook, as the logs below record.
    a->becomeFocused();
    EXPECT_EQ(VelUIView::focusedView(), a.get());
    EXPECT_TRUE(a->isFocused());
    VelUIView::setFocus(a.get());  // already focused: no hooks
    VelUIView::setFocus(b.get());
    EXPECT_EQ(VelUIView::focusedView(), b.get());
    EXPECT_EQ(a->log, (std::vector<std::string>{"become", "resign"}));
    EXPECT_EQ(b->log, (std::vector<std::string>{"become"}));

    // A view that cannot take the focus still takes it away from the holder.
    a->focusable = false;
    VelUIView::setFocus(a.get());
    EXPECT_EQ(VelUIView::focusedView(), nullptr);
    EXPECT_EQ(b->log.back(), "resign");
}

TEST_F(ViewTree, ReleasingTheLastReferenceOfTheFocusedViewClearsTheFocusFirst)
{
    std::vector<std::string> events;
    auto* view = new ProbeView();
    // sharedLog puts focus events and destruction into one ordered list, showing that resign runs
    // before the view is destroyed.
    view->sharedLog = &events;
    view->becomeFocused();
    view->retain();
    velRelease(view);
    EXPECT_EQ(VelUIView::focusedView(), view);  // not the last reference yet
    velRelease(view);
    EXPECT_EQ(events, (std::vector<std::string>{"become", "resign", "destroyed"}));
    EXPECT_EQ(VelUIView::focusedView(), nullptr);
}

TEST_F(ViewTree, HidingTogglesAndDropsTheFocus)
{
    VelRef<ProbeView> view = VelRef<ProbeView>::adopt(new ProbeView());
    view->setNeedsLayout(false);
    // -1 toggles visibility; 1 hides and 0 shows.
    view->setHidden(-1);
    EXPECT_TRUE(view->isHidden());
    view->setHidden(-1);
    EXPECT_FALSE(view->isHidden());
    EXPECT_FALSE(view->needsLayout());  // visibility does not mark

    view->becomeFocused();
    // Hiding the focused view clears the focus.
    view->setHidden(1);
    EXPECT_EQ(VelUIView::focusedView(), nullptr);
    view->setHidden(0);
    EXPECT_FALSE(view->isHidden());
}

// Whatever removes a subtree, a focused view inside it must stop taking keys.
TEST_F(ViewTree, RemovingASubtreeThatHoldsTheFocusClearsIt)
{
    enum Removal { ByChild, ByIndex, ByTag, ByHiding, All, FromParent, Moving };
    for (Removal removal : {ByChild, ByIndex, ByTag, ByHiding, All, FromParent, Moving}) {
        VelRef<VelUIView> root = VelRef<VelUIView>::adopt(new VelUIView());
        VelRef<VelUIView> elsewhere = VelRef<VelUIView>::adopt(new VelUIView());
        ProbeView* dialog = addProbe(root.get());
        // field sits two levels below dialog, so each removal must find the focus anywhere in the
        // removed subtree.
        ProbeView* field = addProbe(addProbe(dialog));
        ProbeView* other = addProbe(root.get());
        dialog->setTag(3);
        field->becomeFocused();
        ASSERT_EQ(VelUIView::focusedView(), field);

        other->removeFromParent();  // an unrelated removal keeps the focus
        EXPECT_EQ(VelUIView::focusedView(), field) << removal;

        // keepField keeps field alive once dialog's subtree loses root's reference, so its log can
        // still be read.
        VelRef<VelUIView> keepField(field);
        switch (removal) {
        case ByChild: root->removeChild(dialog); break;
        // other was already removed, so dialog is at index 0.
        case ByIndex: root->removeChildAt(0); break;
        case ByTag: root->removeChildWithTag(3); break;
        case ByHiding: dialog->setHidden(1); root->removeHiddenChildren(); break;
        case All: root->removeAllChildren(); break;
        case FromParent: dialog->removeFromParent(); break;
        // Moving dialog under another root also takes the focus from field.
        case Moving: elsewhere->addChild(dialog); break;
        }
        EXPECT_EQ(VelUIView::focusedView(), nullptr) << removal;
        EXPECT_EQ(field->log.back(), "resign") << removal;
    }
}

// Losing the focus may run a listener that changes the tree (an edit text
// sends its unmarked event): the removal must find its child again.
TEST_F(ViewTree, AResignHookThatChangesTheListDoesNotMisleadTheRemoval)
{
    enum Removal { ByChild, ByIndex, ByTag, ByHiding };
    for (Removal removal : {ByChild, ByIndex, ByTag, ByHiding}) {
        int deaths = 0;
        VelRef<VelUIView> root = VelRef<VelUIView>::adopt(new VelUIView());
        ProbeView* sibling = addProbe(root.get(), VelRectF(), 0, &deaths);
        ProbeView* dialog = addProbe(root.get(), VelRectF(), 0, &deaths);
        // root lists sibling then dialog. The resign hook removes sibling during the removal,
        // shifting dialog from index 1 to 0.
        ProbeView* field = addProbe(dialog, VelRectF(), 0, &deaths);
        dialog->setTag(3);
        field->onResign = [&](ProbeView*) { root->removeChild(sibling); };
        field->becomeFocused();

        switch (removal) {
        case ByChild: root->removeChild(dialog); break;
        // Index 1 is dialog's position before the hook runs.
        case ByIndex: root->removeChildAt(1); break;
        case ByTag: root->removeChildWithTag(3); break;
        case ByHiding: dialog->setHidden(1); root->removeHiddenChildren(); break;
        }
        EXPECT_EQ(root->childCount(), 0) << removal;
        // sibling, dialog and field are all destroyed.
        EXPECT_EQ(deaths, 3) << removal;
        EXPECT_EQ(VelUIView::focusedView(), nullptr) << removal;
    }
}

TEST_F(ViewTree, ChildOperationsReachEveryDirectChild)
{
    VelRef<VelUIView> root = VelRef<VelUIView>::adopt(new VelUIView());
    ProbeView* a = addProbe(root.get());
    ProbeView* b = addProbe(root.get());
    ProbeView* grandchild = addProbe(a);

    // Both direct children are set to pressed; b is then moved to marked.
    root->setChildrenState(VelUIView::StatePressed);
    b->setState(VelUIView::StateMarked);
    // Only pressed children return to normal, so b's marked state stays.
    root->resetPressedChildren();
    EXPECT_EQ(a->state(), VelUIView::StateNormal);
    EXPECT_EQ(b->state(), VelUIView::StateMarked);

    // Only direct children lose input; the grandchild keeps it.
    root->disableChildrenInput();
    EXPECT_FALSE(a->isInputEnabled());
    EXPECT_TRUE(grandchild->isInputEnabled());
    root->enableChildrenInput();
    EXPECT_TRUE(b->isInputEnabled());

    root->setChildrenHidden(1);
    EXPECT_TRUE(a->isHidden() && b->isHidden());
    EXPECT_FALSE(grandchild->isHidden());

    // Every mark is cleared first so the next call's effect shows alone: the root stays unmarked
    // while the grandchild is marked.
    root->setNeedsLayoutRecursive(false);
    root->setChildrenNeedLayout(true);
    EXPECT_FALSE(root->needsLayout());
    EXPECT_TRUE(grandchild->needsLayout());
}

TEST_F(ViewTree, BackgroundStylesAreRetainedAndReplaced)
{
    VelUIView view;
    VelRef<VelDrawStyle> style = VelRef<VelDrawStyle>::adopt(new VelDrawStyle());
    view.setNeedsLayout(false);
    // The view retains the style, making the test's reference plus the view's 2. A newly set style
    // marks the view for layout.
    view.setBackgroundStyle(style.get());
    EXPECT_EQ(style->retainCount(), 2);
    EXPECT_TRUE(view.needsLayout());
    view.setNeedsLayout(false);
    view.setBackgroundStyle(style.get());  // the same style: nothing
    EXPECT_FALSE(view.needsLayout());

    const VelColor4F blue(0, 0, 1, 1);
    view.setBackgroundColor(&blue);  // onto the present style, without a mark
    EXPECT_FALSE(view.needsLayout());
    ASSERT_NE(style->color(), nullptr);
    EXPECT_FLOAT_EQ(style->color()->blue(), 1.0f);
    // Clearing the style releases the view's reference, leaving the test's single one.
    view.setBackgroundStyle(nullptr);
    EXPECT_EQ(style->retainCount(), 1);

    view.setBackgroundColor(&blue);  // a new flat-colour style
    ASSERT_NE(view.backgroundStyle(), nullptr);
    EXPECT_EQ(view.backgroundStyle()->fillMode(), VelDrawStyle::FillFlat);
    EXPECT_NE(view.backgroundStyle(), style.get());
}

TEST_F(ViewTree, DumpListsTheTreeIndented)
{
    VelRef<VelUIView> root = VelRef<VelUIView>::adopt(new VelUIView());
    ProbeView* child = addProbe(root.get());
    child->setTag(7);
    // Each line gives the pointer, tag and reference count, and each level of children is indented
    // two spaces deeper.
    const std::string listing = root->dumpTree("", 0);
    char expected[200];
    // The two-line expected text with both pointers fits in the 200-byte buffer.
    std::snprintf(expected, sizeof expected, "ptr=%p, tag=0, ref=1\n  ptr=%p, tag=7, ref=1\n",
                  static_cast<void*>(root.get()), static_cast<void*>(child));
    EXPECT_EQ(listing, expected);
}

}  // namespace
