// Component ownership, names, free notification and the loading state.
#include <gtest/gtest.h>
#include "QtPrint.h"

#include <utility>
#include <vector>
#include "platform/Component.h"

namespace {

std::vector<QString>* g_log = nullptr;

class TLogged : public TComponent {
public:
    TLogged(TComponent* owner, const QString& name) : TComponent(owner) { SetName(name); }
    ~TLogged() override
    {
        if (g_log) g_log->push_back(QStringLiteral("free ") + Name());
    }
    std::vector<std::pair<QString, TOperation>> heard;
    bool loadedSeen = false;

protected:
    void Notification(TComponent* c, TOperation op) override
    {
        TComponent::Notification(c, op);
        heard.emplace_back(c->Name(), op);
    }
    void Loaded() override
    {
        TComponent::Loaded();
        loadedSeen = true;
    }
};

TEST(Component, OwnerFreesOwnedLastFirstAndFreedChildLeavesOwner)
{
    std::vector<QString> log;
    g_log = &log;
    {
        TLogged owner(nullptr, QStringLiteral("Owner"));
        auto* a = new TLogged(&owner, QStringLiteral("A"));
        new TLogged(&owner, QStringLiteral("B"));
        auto* c = new TLogged(&owner, QStringLiteral("C"));
        EXPECT_EQ(owner.ComponentCount(), 3);
        EXPECT_EQ(c->ComponentIndex(), 2);
        delete a;  // freed on its own: leaves the owner's list
        EXPECT_EQ(owner.ComponentCount(), 2);
        EXPECT_EQ(owner.Components(0)->Name(), QStringLiteral("B"));
        log.clear();
    }
    g_log = nullptr;
    EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("free Owner"), QStringLiteral("free C"), QStringLiteral("free B")}));
}

TEST(Component, NamesAreFoundCaseInsensitivelyAndMustBeUniqueAndValid)
{
    TComponent owner(nullptr);
    auto* a = new TLogged(&owner, QStringLiteral("Btn_OK"));
    EXPECT_EQ(owner.FindComponent(QStringLiteral("btn_ok")), a);
    EXPECT_EQ(owner.FindComponent(QStringLiteral("nothing")), nullptr);
    EXPECT_THROW(new TLogged(&owner, QStringLiteral("BTN_OK")), EComponentError);
    auto* b = new TLogged(&owner, QStringLiteral("Other"));
    EXPECT_THROW(b->SetName(QStringLiteral("2bad")), EComponentError);
    EXPECT_THROW(b->SetName(QStringLiteral("Btn_ok")), EComponentError);
    EXPECT_EQ(b->Name(), QStringLiteral("Other"));
    // An empty name is always allowed.
    b->SetName(QString());
    EXPECT_EQ(owner.ComponentCount(), 2);
}

TEST(Component, FreeNotificationTellsTheOtherSideOnce)
{
    TLogged watcher(nullptr, QStringLiteral("Watcher"));
    auto* other = new TLogged(nullptr, QStringLiteral("Other"));
    watcher.FreeNotification(other);
    delete other;
    ASSERT_EQ(watcher.heard.size(), 1u);
    EXPECT_EQ(watcher.heard[0].first, QStringLiteral("Other"));
    EXPECT_EQ(watcher.heard[0].second, opRemove);
    // The watcher going first leaves nothing dangling in the other.
    auto* watcher2 = new TLogged(nullptr, QStringLiteral("W2"));
    TLogged target(nullptr, QStringLiteral("T"));
    watcher2->FreeNotification(&target);
    delete watcher2;
    EXPECT_EQ(target.heard.size(), 1u);
}

// One component that four watchers asked to hear of, and every road that
// ends a notice: the shared one freed (each watcher hears once, in the order
// they asked), a watcher freed at the front, in the middle or at the end of
// the shared one's list, a notice withdrawn from either side, asked twice,
// and asked again by a handler while the shared one goes. Whoever is left
// hears exactly what still links them; nothing freed is told of anything
// (the sanitizer run would see it).
TEST(Component, EveryRoadThatEndsANoticeLeavesTheOthersWhole)
{
    enum TRoad { SharedFreed, WatcherFreed, WithdrawnByWatcher, WithdrawnByShared, AskedTwice, AskedAgainWhileGoing };
    const struct {
        const char* what;
        TRoad road;
        int watcher;  // the watcher the road takes, 0 to 3
    } roads[] = {
        {"the shared one freed", SharedFreed, 0},
        {"the first watcher freed", WatcherFreed, 0},
        {"a middle watcher freed", WatcherFreed, 2},
        {"the last watcher freed", WatcherFreed, 3},
        {"withdrawn by a watcher", WithdrawnByWatcher, 1},
        {"withdrawn by the shared one", WithdrawnByShared, 2},
        {"asked twice", AskedTwice, 1},
        {"asked again by a handler while the shared one goes", AskedAgainWhileGoing, 0},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.what);
        std::vector<QString> log;
        struct TWatcher : TComponent {
            std::vector<QString>* Log = nullptr;
            TComponent* AskAgain = nullptr;
            using TComponent::TComponent;
            void Notification(TComponent* c, TOperation op) override
            {
                TComponent::Notification(c, op);
                if (op != opRemove)
                    return;
                Log->push_back(Name() + QStringLiteral(" heard ") + c->Name());
                if (AskAgain != nullptr)
                    std::exchange(AskAgain, nullptr)->FreeNotification(c);
            }
        };
        auto* shared = new TWatcher(nullptr);
        shared->SetName(QStringLiteral("Shared"));
        shared->Log = &log;
        std::vector<TWatcher*> watchers;
        for (int i = 0; i < 4; ++i) {
            watchers.push_back(new TWatcher(nullptr));
            watchers.back()->SetName(QStringLiteral("W%1").arg(i));
            watchers.back()->Log = &log;
            watchers.back()->FreeNotification(shared);
        }
        TWatcher* taken = watchers[size_t(r.watcher)];
        std::vector<QString> expected;
        switch (r.road) {
        case SharedFreed:
            delete shared;
            shared = nullptr;
            for (int i = 0; i < 4; ++i)
                expected.push_back(QStringLiteral("W%1 heard Shared").arg(i));
            break;
        case WatcherFreed:
            delete taken;
            watchers.erase(watchers.begin() + r.watcher);
            expected.push_back(QStringLiteral("Shared heard W%1").arg(r.watcher));
            break;
        case WithdrawnByWatcher:
            taken->RemoveFreeNotification(shared);
            break;
        case WithdrawnByShared:
            shared->RemoveFreeNotification(taken);
            break;
        case AskedTwice:
            taken->FreeNotification(shared);
            break;
        case AskedAgainWhileGoing:
            // The last watcher, hearing the shared one go, has the first one
            // (told already) ask for it again: the first hears it again, and
            // keeps no link to what is gone.
            watchers[3]->AskAgain = watchers[0];
            delete shared;
            shared = nullptr;
            for (int i = 0; i < 4; ++i)
                expected.push_back(QStringLiteral("W%1 heard Shared").arg(i));
            expected.push_back(QStringLiteral("W0 heard Shared"));
            break;
        }
        EXPECT_EQ(log, expected);
        // What is left: each watcher still linked hears of the shared one.
        log.clear();
        expected.clear();
        if (shared != nullptr) {
            const bool withdrawn = r.road == WithdrawnByWatcher || r.road == WithdrawnByShared;
            delete shared;
            for (TWatcher* w : watchers)
                if (!(withdrawn && w == taken))
                    expected.push_back(w->Name() + QStringLiteral(" heard Shared"));
        }
        for (TWatcher* w : watchers)
            delete w;
        EXPECT_EQ(log, expected);
    }
}

TEST(Component, OwnerHearsInsertAndRemoveAndDestroyingStateReachesOwned)
{
    auto* owner = new TLogged(nullptr, QStringLiteral("Owner"));
    auto* child = new TLogged(owner, QStringLiteral("Child"));
    ASSERT_EQ(owner->heard.size(), 1u);
    EXPECT_EQ(owner->heard[0].second, opInsert);
    owner->RemoveComponent(child);
    EXPECT_EQ(child->Owner(), nullptr);
    EXPECT_EQ(owner->heard.back().second, opRemove);
    owner->InsertComponent(child);
    EXPECT_EQ(child->Owner(), owner);
    // A sibling hears of another neither coming nor going unless it asked:
    // the one that asked with FreeNotification hears the removal once.
    child->heard.clear();
    auto* watcher = new TLogged(owner, QStringLiteral("Watcher"));
    auto* sibling = new TLogged(owner, QStringLiteral("Sibling"));
    watcher->FreeNotification(sibling);
    EXPECT_TRUE(child->heard.empty());
    EXPECT_EQ(owner->heard.back().second, opInsert);
    owner->heard.clear();
    delete sibling;
    EXPECT_TRUE(child->heard.empty());
    ASSERT_EQ(watcher->heard.size(), 1u);
    EXPECT_EQ(watcher->heard[0].first, QStringLiteral("Sibling"));
    EXPECT_EQ(watcher->heard[0].second, opRemove);
    ASSERT_EQ(owner->heard.size(), 1u);
    EXPECT_EQ(owner->heard[0].second, opRemove);

    owner->BeginLoading();
    EXPECT_TRUE(owner->HasState(csLoading));
    owner->EndLoading();
    EXPECT_FALSE(owner->HasState(csLoading));
    EXPECT_TRUE(owner->loadedSeen);
    owner->SetDesigning(true);
    EXPECT_TRUE(child->HasState(csDesigning));
    delete owner;
}

} // namespace
