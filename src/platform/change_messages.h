#pragma once
// The four change messages that keep the module windows in step with the
// shared draw data, game and indicator lists. There is no message queue: a
// broadcast calls every attached receiver directly, in a fixed order, on the
// user-interface thread, and returns when the last one has returned.
#include <array>
#include <cstdint>

namespace luvaro {

// Each message keeps one fixed number (0x400 + 10..13), so a number seen in a
// log or a debugger always names the same message.
enum class change_message : std::int32_t {
    data_changed = 0x040A,        // the working history was rebuilt or edited
    game_changed = 0x040B,        // the current game or its arrangement of numbers changed
    settings_loaded = 0x040C,     // collections and chart definitions were read again
    indicators_changed = 0x040D,  // the custom indicator groups were edited
};

inline constexpr change_message WM_DATACHANGED = change_message::data_changed;
inline constexpr change_message WM_GAMECHANGED = change_message::game_changed;
inline constexpr change_message WM_SETTINGSLOADED = change_message::settings_loaded;
inline constexpr change_message WM_INDICATORSCHANGED = change_message::indicators_changed;

// The receivers, in broadcast order: the main window first, then the module
// windows.
enum class receiver_slot : std::uint8_t {
    main = 0,  // Tf_main
    fxd,       // Tf_fxd, trend analysis
    zh,        // Tf_zh, combination builder
    tjq,       // Tf_tjq, statistics area
    tdsh,      // Tf_tdsh, dan and kill schemes
    moredb,    // Tf_moredb, more charts
    predict,   // Tf_predict, prediction collection
    zhgl,      // Tf_zhgl, chase strategy
    zbpx,      // Tf_zbpx, indicator management
    set,       // Tf_set, settings page
};
inline constexpr int receiver_slot_count = 10;

// A window that hears the change messages. Each receiver decides for itself
// whether it acts (a module window acts only while it is showing).
class change_receiver {
public:
    virtual ~change_receiver() = default;
    virtual void receive(change_message message) = 0;
};

class change_broadcaster {
public:
    // Puts receiver into its slot (nullptr empties the slot). Not owned.
    void attach(receiver_slot slot, change_receiver* receiver);
    // Empties the slot when it still holds receiver.
    void detach(receiver_slot slot, const change_receiver* receiver);
    change_receiver* at(receiver_slot slot) const;

    // Sends message to every attached receiver in slot order.
    void BroadcastMessage(change_message message) const;
    // Sends message only to the trend analysis, statistics and more-charts
    // windows, in this order.
    void SendToChartViews(change_message message) const;

    void clear() { receivers_.fill(nullptr); }

private:
    std::array<change_receiver*, receiver_slot_count> receivers_{};
};

// The receivers of the change messages; the main window attaches itself and
// the module windows when it creates them.
extern change_broadcaster change_broadcast;

}  // namespace luvaro
