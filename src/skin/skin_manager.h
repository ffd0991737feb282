#pragma once
// TSkinManager: the one skin manager of the process. It keeps the registered
// skin components, carries out their deferred requests (skin all, unskin,
// refresh) when its timer fires, and tells its clients, which repaint with
// the current skin or without one.
#include <functional>
#include <vector>

namespace luvaro {

class TSkinSource;

enum skin_action : int { skin_action_none = 0, skin_action_all = 1, skin_action_unskin = 2, skin_action_refresh = 3 };

// Something that shows the skin: it takes the skin's data when skinning is
// switched on or the skin changes, and goes back to its plain look when it is
// switched off.
class skin_client {
public:
    virtual ~skin_client() = default;
    virtual void skin_applied(const TSkinSource& skin) = 0;
    virtual void skin_removed() = 0;
};

inline constexpr int skin_request_delay_ms = 250;

class TSkinManager {
public:
    TSkinManager();
    ~TSkinManager();
    TSkinManager(const TSkinManager&) = delete;
    TSkinManager& operator=(const TSkinManager&) = delete;

    void RegisterData(TSkinSource* data);
    void UnregisterData(TSkinSource* data);
    // Remembers action for the requester and starts the timer with delay. A
    // later request before the timer fires replaces it. Before any window was
    // shown (state 0) the timer is not started: switching on or off then
    // takes effect at once.
    void Request(int action, int delay_ms);
    // The timer event.
    void RunAction();
    // Runs the action waiting for the timer now, if any: a command that
    // changes the skin lays it on while it runs (where its wait window can
    // show), not after it has returned.
    void RunRequested();
    // The skinned windows of the requester drop what they built from the old
    // skin (nothing is built from it yet beyond what the clients hold).
    void ReloadForms();

    void add_client(skin_client* client);
    void remove_client(skin_client* client);

    // The skin the clients show now; null while skinning is off.
    const TSkinSource* current() const { return enabled ? shown_ : nullptr; }

    bool enabled = false;
    int state = 0;
    int pending_action = skin_action_none;
    TSkinSource* requester = nullptr;
    TSkinSource* main_skin_data = nullptr;
    int timer_interval = 100;
    bool timer_enabled = false;
    std::vector<TSkinSource*> skin_data;

private:
    void show(TSkinSource* skin);
    void hide();
    std::vector<skin_client*> clients_;
    const TSkinSource* shown_ = nullptr;
};

}  // namespace luvaro
