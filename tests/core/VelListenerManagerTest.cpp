/*
 * Checks a listener list that holds its listeners weakly. Adding skips null and duplicates, notify
 * delivers in order, and dead or removed entries are skipped during a pass and compacted
 * afterwards. Changes a handler makes in mid-pass are honoured. The fixture owns every listener
 * through owned_, so the manager's lack of references can be seen. Each Listener appends its name
 * to the shared log, which notifyOnce clears before one pass, so the returned copy is exactly that
 * pass's order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/VelListenerManager.h"
#include "core/VelRef.h"

namespace {

// Logs its name for every notice and then runs an optional action.
struct Listener : VelObject {
    Listener(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
    // The action runs after the name is logged, so a handler that changes the list still shows up
    // in the log of the pass it changes.
    void handleMessage(VelObject*, uint32_t, uint32_t, const void*) override
    {
        log->push_back(name);
        if (action)
            action();
    }
    std::string name;
    std::vector<std::string>* log;
    std::function<void()> action;
};

class ListenerManager : public ::testing::Test {
protected:
    Listener* make(const char* name)
    {
        // adopt takes the single reference from new, so owned_ is the only strong holder until the
        // fixture ends.
        owned_.push_back(VelRef<Listener>::adopt(new Listener(name, &log)));
        return owned_.back().get();
    }
    std::vector<std::string> notifyOnce()
    {
        log.clear();
        manager->notify(nullptr, 1, 0, nullptr);
        return log;
    }
    using Log = std::vector<std::string>;

    VelRef<VelListenerManager> manager = VelRef<VelListenerManager>::adopt(new VelListenerManager);
    std::vector<std::string> log;
    std::vector<VelRef<Listener>> owned_;
};

TEST_F(ListenerManager, DeliversInOrderWithoutDuplicates)
{
    struct Probe : VelObject {
        void handleMessage(VelObject* s, uint32_t c, uint32_t i, const void* d) override
        {
            sender = s, code = c, index = i, data = d;
        }
        VelObject* sender = nullptr;
        uint32_t code = 0, index = 0;
        const void* data = nullptr;
    };
    Listener* a = make("A");
    Listener* b = make("B");
    auto probe = VelRef<Probe>::adopt(new Probe);
    manager->addListener(a);
    manager->addListener(b);
    manager->addListener(a);
    manager->addListener(nullptr);
    manager->addListener(probe.get());
    // The second add of a and the null add are ignored, leaving A, B and the probe.
    EXPECT_EQ(manager->listenerCount(), 3u);
    EXPECT_EQ(manager->indexOfListener(b), 1);
    EXPECT_EQ(manager->indexOfListener(nullptr), -1);
    EXPECT_EQ(manager->listenerAt(2), probe.get());
    EXPECT_EQ(manager->listenerAt(3), nullptr);
    EXPECT_TRUE(manager->hasListener(a));
    EXPECT_FALSE(manager->hasListener(nullptr));
    const int value = 42;
    // The index -1 reaches the handler as 0xFFFFFFFF because the parameter is uint32_t.
    manager->notify(manager.get(), 7, -1, &value);
    EXPECT_EQ(log, (Log{"A", "B"}));
    EXPECT_EQ(probe->sender, manager.get());
    EXPECT_EQ(probe->code, 7u);
    EXPECT_EQ(probe->index, 0xFFFFFFFFu);
    EXPECT_EQ(probe->data, &value);
    // The manager holds no references.
    EXPECT_EQ(a->retainCount(), 1);
}

TEST_F(ListenerManager, DeadListenersAreSkippedAndDropped)
{
    Listener* a = make("A");
    Listener* c = make("C");
    auto b = VelRef<Listener>::adopt(new Listener("B", &log));
    manager->addListener(a);
    manager->addListener(b.get());
    manager->addListener(c);
    b.reset();
    // Destroying B leaves its slot in place, read back as null, until something walks the list.
    EXPECT_EQ(manager->listenerCount(), 3u);
    EXPECT_EQ(manager->listenerAt(1), nullptr);
    // The pass skips the dead slot and drops it, so C moves from index 2 to 1.
    EXPECT_EQ(notifyOnce(), (Log{"A", "C"}));
    EXPECT_EQ(manager->listenerCount(), 2u);
    EXPECT_EQ(manager->indexOfListener(c), 1);

    // A search drops dead slots too.
    auto d = VelRef<Listener>::adopt(new Listener("D", &log));
    manager->addListener(d.get());
    d.reset();
    EXPECT_FALSE(manager->hasListener(nullptr));  // walks the whole list
    EXPECT_EQ(manager->listenerCount(), 2u);
}

TEST_F(ListenerManager, RemovalKeepsOrErasesTheSlot)
{
    Listener* a = make("A");
    Listener* b = make("B");
    // Removing from an empty list, or removing an absent listener, returns 0.
    EXPECT_EQ(manager->removeAllListeners(true), 0);
    EXPECT_EQ(manager->removeListener(a, true), 0);
    manager->addListener(a);
    manager->addListener(b);
    // With false the slot is kept but cleared, so the count stays 2 and a is no longer found; the
    // next pass drops the slot.
    EXPECT_EQ(manager->removeListener(a, false), 1);
    EXPECT_EQ(manager->listenerCount(), 2u);
    EXPECT_EQ(manager->indexOfListener(a), -1);
    EXPECT_EQ(notifyOnce(), (Log{"B"}));
    EXPECT_EQ(manager->listenerCount(), 1u);
    EXPECT_EQ(manager->removeListener(b, true), 1);
    EXPECT_EQ(manager->listenerCount(), 0u);

    manager->addListener(a);
    manager->addListener(b);
    // Two listeners are removed here yet the result is 1, so the value reports that something was
    // removed, not how many.
    EXPECT_EQ(manager->removeAllListeners(false), 1);
    EXPECT_EQ(manager->listenerCount(), 2u);
    EXPECT_EQ(notifyOnce(), Log{});
    EXPECT_EQ(manager->listenerCount(), 0u);
    manager->addListener(a);
    EXPECT_EQ(manager->removeAllListeners(true), 1);
    EXPECT_EQ(manager->listenerCount(), 0u);
}

TEST_F(ListenerManager, HandlersChangeTheListDuringAPass)
{
    // What B's handler reaches: the listeners are A, B, C, D in that order,
    // E is not in the list and D is held only by `d`.
    struct Env {
        VelListenerManager* m;
        std::vector<Listener*> l;
        Listener* e;
        VelRef<Listener> d;
    };
    struct Case {
        const char* what;
        std::function<void(Env&)> action;
        Log firstPass;
        Log secondPass;
    };
    // A removal reached later in the same pass hides that listener at once, while an earlier one
    // only shows in the next pass. An added listener waits for the next pass, and clearing the
    // list stops the rest of the current pass.
    const Case cases[] = {
        {"removes itself", [](Env& v) { v.m->removeListener(v.l[1], true); },
         {"A", "B", "C", "D"}, {"A", "C", "D"}},
        {"removes itself, slot kept", [](Env& v) { v.m->removeListener(v.l[1], false); },
         {"A", "B", "C", "D"}, {"A", "C", "D"}},
        {"removes an earlier one", [](Env& v) { v.m->removeListener(v.l[0], true); },
         {"A", "B", "C", "D"}, {"B", "C", "D"}},
        {"removes a later one", [](Env& v) { v.m->removeListener(v.l[2], true); },
         {"A", "B", "D"}, {"A", "B", "D"}},
        {"adds one", [](Env& v) { v.m->addListener(v.e); },
         {"A", "B", "C", "D"}, {"A", "B", "C", "D", "E"}},
        {"adds a present one", [](Env& v) { v.m->addListener(v.l[0]); },
         {"A", "B", "C", "D"}, {"A", "B", "C", "D"}},
        {"clears the list", [](Env& v) { v.m->removeAllListeners(true); },
         {"A", "B"}, {}},
        {"destroys a later one", [](Env& v) { v.d.reset(); },
         {"A", "B", "C"}, {"A", "B", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager = VelRef<VelListenerManager>::adopt(new VelListenerManager);
        Env env{manager.get(), {make("A"), make("B"), make("C")}, make("E"),
                VelRef<Listener>::adopt(new Listener("D", &log))};
        env.l.push_back(env.d.get());
        for (Listener* x : env.l)
            manager->addListener(x);
        bool once = true;
        // once lets B's action run only in the first pass, so the second pass shows the list the
        // action left behind.
        env.l[1]->action = [&] {
            if (std::exchange(once, false))
                c.action(env);
        };
        EXPECT_EQ(notifyOnce(), c.firstPass);
        EXPECT_EQ(notifyOnce(), c.secondPass);
        // By the end of the second pass every kept-but-cleared slot has been compacted, so the
        // count equals the number of names logged.
        EXPECT_EQ(manager->listenerCount(), c.secondPass.size());
    }
}

TEST_F(ListenerManager, NestedPassesKeepTheOuterWalkIntact)
{
    Listener* a = make("A");
    Listener* b = make("B");
    Listener* c = make("C");
    manager->addListener(a);
    manager->addListener(b);
    manager->addListener(c);
    int depth = 0;
    b->action = [&] {
        if (depth++ == 0) {
            manager->removeListener(a, true);  // erased only once the outer pass ends
            manager->notify(nullptr, 2, 0, nullptr);
        }
    };
    // The nested pass started by B's handler logs B and C, skipping the removed A, and then the
    // outer pass resumes with C; depth stops B from nesting again.
    EXPECT_EQ(notifyOnce(), (Log{"A", "B", "B", "C", "C"}));
    EXPECT_EQ(manager->listenerCount(), 2u);
    EXPECT_EQ(manager->indexOfListener(b), 0);
}

TEST_F(ListenerManager, DestroyingTheManagerLetsGoOfWeakBlocks)
{
    Listener* a = make("A");
    VelWeakRef* block = a->weakRef();
    manager->addListener(a);
    // The manager's entry adds one count to the weak block, not to the object.
    EXPECT_EQ(block->count, 2);
    manager.reset();
    EXPECT_EQ(block->count, 1);
}

}  // namespace
