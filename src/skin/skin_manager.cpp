#include "skin/skin_manager.h"

#include <algorithm>

#include "platform/step_point.h"
#include "skin/skin_globals.h"
#include "skin/skin_source.h"

namespace luvaro {

TSkinManager::TSkinManager() = default;

TSkinManager::~TSkinManager() {
    state = 4;
    enabled = false;
}

void TSkinManager::RegisterData(TSkinSource* data) {
    if (data == nullptr || std::find(skin_data.begin(), skin_data.end(), data) != skin_data.end()) return;
    skin_data.push_back(data);
    if (main_skin_data == nullptr && data->SkinFormtype == sfMainform) main_skin_data = data;
}

void TSkinManager::UnregisterData(TSkinSource* data) {
    std::erase(skin_data, data);
    if (main_skin_data == data) main_skin_data = nullptr;
    if (requester == data) requester = nullptr;
    // The component goes away (or starts afresh): nothing is shown from it
    // any more, and nothing needs repainting for that.
    if (shown_ == data) shown_ = nullptr;
}

void TSkinManager::Request(int action, int delay_ms) {
    pending_action = action;
    timer_interval = delay_ms;
    if (state != 0) {
        timer_enabled = true;
        if (skin_timer_start) skin_timer_start(delay_ms);
        return;
    }
    // No window has been shown yet: nothing is on screen to redraw later, so
    // the clients take the change now and windows show it as they appear.
    if (action == skin_action_all) {
        enabled = true;
        show(requester);
    } else if (action == skin_action_unskin) {
        enabled = false;
        hide();
    }
}

void TSkinManager::RunAction() {
    timer_enabled = false;
    if (requester == nullptr) return;
    TSkinSource* r = requester;
    const int action = pending_action;
    pending_action = skin_action_none;
    switch (action) {
        case skin_action_all:
            enabled = true;
            show(r);
            break;
        case skin_action_unskin:
            enabled = false;
            hide();
            break;
        case skin_action_refresh:
            if (enabled) show(r);
            break;
        default:
            break;
    }
    r->SkinChanged();
    requester = nullptr;
}

void TSkinManager::ReloadForms() {}

void TSkinManager::RunRequested() {
    if (!timer_enabled) return;
    RunAction();
}

void TSkinManager::add_client(skin_client* client) {
    if (client == nullptr || std::find(clients_.begin(), clients_.end(), client) != clients_.end()) return;
    clients_.push_back(client);
    if (const TSkinSource* s = current()) client->skin_applied(*s);
}

void TSkinManager::remove_client(skin_client* client) { std::erase(clients_, client); }

void TSkinManager::show(TSkinSource* skin) {
    if (skin == nullptr) return;
    shown_ = skin;
    const auto clients = clients_;  // a client may leave while it is told
    // each client lays the skin over every window: a step running this looks in between
    for (skin_client* c : clients) {
        c->skin_applied(*skin);
        step_point();
    }
}

void TSkinManager::hide() {
    const bool had = shown_ != nullptr;
    shown_ = nullptr;
    if (!had) return;
    const auto clients = clients_;
    for (skin_client* c : clients) {
        c->skin_removed();
        step_point();
    }
}

}  // namespace luvaro
