// Stands on the X display as the clipboard manager a desktop runs: a program
// that ends while it owns the clipboard asks the manager to save it
// (SAVE_TARGETS); the manager reads every entry the program offers, then
// owns the clipboard itself and serves those entries to whoever reads later.
// Prints "ready" once it is the manager and "saved N" once it holds N
// entries; runs until it is ended.
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

xcb_connection_t* g_connection = nullptr;
xcb_window_t g_window = 0;

// Interns the name, creating the atom when the server has none yet (the 0 is only_if_exists). It
// blocks for the reply and gives XCB_ATOM_NONE when none comes.
xcb_atom_t Atom(const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        g_connection, xcb_intern_atom(g_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// One target the clipboard's owner offered, kept with the type and format it came with so that it
// can be handed on unchanged. The bytes are raw; format is the element width in bits.
struct Entry
{
    xcb_atom_t target = 0;
    xcb_atom_t type = 0;
    uint8_t format = 8;
    std::vector<uint8_t> bytes;
};

// The selection notice for our own request, within a minute (a loaded
// machine is slow to answer); whatever else arrives meanwhile is dropped
// (the program that ends asks nothing else).
bool AwaitNotify(xcb_atom_t property)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
        xcb_generic_event_t* event = xcb_poll_for_event(g_connection);
        if (!event) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        // The top bit marks events sent through SendEvent, which is how a selection owner answers:
        // the type arrives as 159 (128 + 31) and matches 31 only once masked.
        const bool notify = (event->response_type & 0x7F) == XCB_SELECTION_NOTIFY;
        const bool answered = notify && reinterpret_cast<xcb_selection_notify_event_t*>(event)->property == property;
        const bool refused =
            notify && reinterpret_cast<xcb_selection_notify_event_t*>(event)->property == XCB_ATOM_NONE;
        std::free(event);
        if (answered)
            return true;
        // XCB_ATOM_NONE is the owner's refusal, so there is no point in waiting out the minute. A
        // notice naming some other property is neither case and the wait goes on.
        if (refused)
            return false;
    }
    return false;
}

// One entry of the clipboard's owner, read into our window's property.
bool Fetch(xcb_atom_t selection, xcb_atom_t target, xcb_atom_t property, Entry* entry)
{
    xcb_convert_selection(g_connection, g_window, selection, target, property, XCB_CURRENT_TIME);
    // The request may still sit in xcb's buffer, and the wait below only polls, so without the
    // flush the owner might never be asked.
    xcb_flush(g_connection);
    if (!AwaitNotify(property))
        return false;
    // The 1 deletes the property once it is read whole, leaving it free for the next entry. The
    // length counts 4-byte units, so 0x1FFFFFFF asks for just under 2 GiB and an ordinary entry
    // comes in one piece.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        g_connection, xcb_get_property(g_connection, 1, g_window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0x1FFFFFFF),
        nullptr);
    if (!reply)
        return false;
    const auto* data = static_cast<const uint8_t*>(xcb_get_property_value(reply));
    entry->target = target;
    entry->type = reply->type;
    // A property that does not exist is reported with format 0; 8 stands in because serving an
    // entry later divides by format / 8.
    entry->format = reply->format ? reply->format : 8;
    entry->bytes.assign(data, data + xcb_get_property_value_length(reply));
    std::free(reply);
    return true;
}

// Tells the requestor its request is finished. The property must already be written when this goes
// out; XCB_ATOM_NONE as the property means refused.
void Notify(const xcb_selection_request_event_t& request, xcb_atom_t property)
{
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = property;
    xcb_send_event(g_connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
    xcb_flush(g_connection);
}

} // namespace

int main()
{
    int screenNumber = 0;
    g_connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(g_connection))
        return 1;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(g_connection));
    // The screen number comes from the display name: ":0.1" gives 1, so one step reaches the
    // second screen's root.
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    g_window = xcb_generate_id(g_connection);
    // Never mapped: the window only gives the selections an owner and holds the property that
    // Fetch reads.
    xcb_create_window(g_connection, XCB_COPY_FROM_PARENT, g_window, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screens.data->root_visual, 0, nullptr);

    const xcb_atom_t manager = Atom("CLIPBOARD_MANAGER"), clipboard = Atom("CLIPBOARD"), targets = Atom("TARGETS"),
                     saveTargets = Atom("SAVE_TARGETS"), multiple = Atom("MULTIPLE"), timestamp = Atom("TIMESTAMP"),
                     incr = Atom("INCR"), property = Atom("ORVEL_TEST_MANAGER");
    xcb_set_selection_owner(g_connection, g_window, manager, XCB_CURRENT_TIME);
    // Setting an owner brings no reply, so the server is asked who owns the selection now. "ready"
    // must not be printed before this is settled.
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(g_connection, xcb_get_selection_owner(g_connection, manager), nullptr);
    const bool managing = owner && owner->owner == g_window;
    std::free(owner);
    if (!managing)
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);

    std::vector<Entry> saved;
    while (xcb_generic_event_t* event = xcb_wait_for_event(g_connection)) {
        if ((event->response_type & 0x7F) != XCB_SELECTION_REQUEST) {
            std::free(event);
            continue;
        }
        const xcb_selection_request_event_t request = *reinterpret_cast<xcb_selection_request_event_t*>(event);
        std::free(event);
        // Older clients may leave the property empty; the convention is then to answer in a
        // property named after the target.
        const xcb_atom_t answer = request.property != XCB_ATOM_NONE ? request.property : request.target;
        if (request.selection == manager && request.target == saveTargets) {
            // Every entry the ending program offers, read while it still runs.
            saved.clear();
            Entry offered;
            if (Fetch(clipboard, targets, property, &offered) && offered.format == 32) {
                std::vector<xcb_atom_t> atoms(offered.bytes.size() / 4);
                std::memcpy(atoms.data(), offered.bytes.data(), atoms.size() * 4);
                for (xcb_atom_t target : atoms) {
                    // These describe or steer the transfer rather than hold content. TARGETS is
                    // built afresh below, and asking for SAVE_TARGETS would request an action, not
                    // data.
                    if (target == targets || target == multiple || target == timestamp || target == saveTargets)
                        continue;
                    Entry entry;
                    // An INCR reply only announces that the data will follow in pieces, so such an
                    // entry is left out instead of being saved as if it were the content.
                    if (Fetch(clipboard, target, property, &entry) && entry.type != incr)
                        saved.push_back(std::move(entry));
                }
            }
            // Ownership changes only after the last Fetch, since later conversions would come back
            // to this window, and before the notice, since the requestor may end as soon as it is
            // told. This happens even when nothing could be read, which prints "saved 0".
            xcb_set_selection_owner(g_connection, g_window, clipboard, XCB_CURRENT_TIME);
            Notify(request, answer);
            std::printf("saved %zu\n", saved.size());
            std::fflush(stdout);
            continue;
        }
        if (request.selection == clipboard && request.target == targets) {
            // TARGETS lists itself first, then what was saved: two entries make three atoms.
            std::vector<xcb_atom_t> atoms{targets};
            for (const Entry& entry : saved)
                atoms.push_back(entry.target);
            xcb_change_property(g_connection, XCB_PROP_MODE_REPLACE, request.requestor, answer, XCB_ATOM_ATOM, 32,
                                uint32_t(atoms.size()), atoms.data());
            Notify(request, answer);
            continue;
        }
        bool served = false;
        if (request.selection == clipboard)
            for (const Entry& entry : saved)
                if (entry.target == request.target) {
                    // The count is in elements, not bytes: 12 bytes are 3 elements at format 32
                    // and 12 at format 8.
                    xcb_change_property(g_connection, XCB_PROP_MODE_REPLACE, request.requestor, answer, entry.type,
                                        entry.format, uint32_t(entry.bytes.size() / (entry.format / 8)),
                                        entry.bytes.data());
                    served = true;
                    break;
                }
        // Whatever matched no saved entry, MULTIPLE and TIMESTAMP included, is refused explicitly
        // so that the requestor does not wait for an answer.
        Notify(request, served ? answer : xcb_atom_t(XCB_ATOM_NONE));
    }
    // Reached when the wait returns null, which means the connection to the display has failed.
    return 0;
}
