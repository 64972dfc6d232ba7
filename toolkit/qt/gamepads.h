#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string_view>

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <QWindow>

#include <SDL_gamecontroller.h>

namespace zappling {

struct Sdl;

// The player's gamepads, through SDL's game controller interface. Nothing of it runs while no
// pad is there: the input devices' folder tells of each device that comes or goes, and only
// where a pad may have come is SDL loaded and its game controller subsystem started. While a pad
// is open its events are read on a timer; when the last one goes, SDL is stopped again.
class Gamepads final : public QObject {
public:
    // Each press of a pad's button goes to `pressed` by SDL's name for it ("a", "start"), after
    // the read that found it; `connected` says whether any pad is open, as that changes.
    Gamepads(std::function<void(std::string_view)> pressed, std::function<void(bool)> connected);
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;
    ~Gamepads() override;

    // Starts watching the input devices once `window` has shown its first frame, so that the
    // game starts as fast without pads as before.
    void watchAfterFirstFrame(QWindow& window);

    // A pad may have come: SDL starts and opens every pad it knows of, or stops again where it
    // finds none. The input devices call it as they change; so may whoever knows of a pad that
    // they do not show, such as one of SDL's virtual joysticks.
    void lookForPads();

    // Whether a pad is open and its events are read.
    bool reading() const { return reads_.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchTheInputDevices();
    void inputDevicesChanged();
    bool startSdl();
    void readEvents();
    void openNewPads();
    void close(SDL_JoystickID pad);
    void press(Uint8 button);
    void stopSdl();
    void closeAll();
    void fail(std::string_view why);

    std::function<void(std::string_view)> pressed_;
    std::function<void(bool)> connected_;
    const Sdl* sdl_ = nullptr;
    bool failed_ = false; // SDL could not start: the game plays on without pads
    std::unique_ptr<QFileSystemWatcher> inputDevices_;
    QTimer settled_; // the input devices left to settle after a change
    QTimer reads_;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
};

} // namespace zappling
