#include "toolkit/qt/gamepads.h"

#include <cstdio>
#include <string>

#include <SDL.h>
#include <dlfcn.h>

#include <QDir>
#include <QEvent>

namespace zappling {

// The few SDL functions that the reader calls, found in the library once it is loaded: linked to
// the program, SDL and its own libraries would load at every start, pad or none.
struct Sdl {
    decltype(&SDL_SetHint) setHint;
    decltype(&SDL_InitSubSystem) initSubSystem;
    decltype(&SDL_QuitSubSystem) quitSubSystem;
    decltype(&SDL_GetError) getError;
    decltype(&SDL_PollEvent) pollEvent;
    decltype(&SDL_NumJoysticks) devices;
    decltype(&SDL_IsGameController) isPad;
    decltype(&SDL_JoystickGetDeviceInstanceID) deviceInstance;
    decltype(&SDL_GameControllerOpen) open;
    decltype(&SDL_GameControllerClose) close;
    decltype(&SDL_GameControllerGetStringForButton) buttonName;
};

namespace {

constexpr const char* SdlLibrary = "libSDL2-2.0.so.0";

// Where the kernel makes a device node for each keyboard, mouse and pad as it comes, and a
// joystick node (js0, js1, ...) for each pad among them.
const QString InputDevices = QStringLiteral("/dev/input");
const QStringList JoystickNodes{QStringLiteral("js*")};

// The system is done with a new device (its permissions, and what it tells SDL of it) a few
// moments after its node appears.
constexpr int SettleTime = 250; // ms

// A pad's events are read as often as a common pad reports over USB: a press waits 8 ms at
// most, well under what a player feels.
constexpr int ReadInterval = 8; // ms

template <typename Function> bool find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// SDL, loaded once and kept: its functions, or why it cannot be had.
const Sdl* loadSdl(std::string& why) {
    static Sdl sdl;
    static void* library = nullptr;
    if (library) {
        return &sdl;
    }
    void* loaded = dlopen(SdlLibrary, RTLD_NOW | RTLD_LOCAL);
    const bool found = loaded && find(loaded, "SDL_SetHint", sdl.setHint) &&
                       find(loaded, "SDL_InitSubSystem", sdl.initSubSystem) &&
                       find(loaded, "SDL_QuitSubSystem", sdl.quitSubSystem) &&
                       find(loaded, "SDL_GetError", sdl.getError) &&
                       find(loaded, "SDL_PollEvent", sdl.pollEvent) &&
                       find(loaded, "SDL_NumJoysticks", sdl.devices) &&
                       find(loaded, "SDL_IsGameController", sdl.isPad) &&
                       find(loaded, "SDL_JoystickGetDeviceInstanceID", sdl.deviceInstance) &&
                       find(loaded, "SDL_GameControllerOpen", sdl.open) &&
                       find(loaded, "SDL_GameControllerClose", sdl.close) &&
                       find(loaded, "SDL_GameControllerGetStringForButton", sdl.buttonName);
    if (!found) {
        why = dlerror();
        return nullptr;
    }
    library = loaded;
    return &sdl;
}

bool joystickNodeThere() {
    return !QDir(InputDevices).entryList(JoystickNodes, QDir::System).isEmpty();
}

} // namespace

Gamepads::Gamepads(std::function<void(std::string_view)> pressed,
                   std::function<void(bool)> connected)
    : pressed_(std::move(pressed)), connected_(std::move(connected)) {
    settled_.setSingleShot(true);
    settled_.setInterval(SettleTime);
    connect(&settled_, &QTimer::timeout, this, &Gamepads::inputDevicesChanged);
    reads_.setInterval(ReadInterval);
    connect(&reads_, &QTimer::timeout, this, &Gamepads::readEvents);
}

// Without the callbacks: the binding that owns the reader is going too.
Gamepads::~Gamepads() {
    if (reading()) {
        closeAll();
    }
}

void Gamepads::watchAfterFirstFrame(QWindow& window) { window.installEventFilter(this); }

// The first expose paints the first frame: the watching starts once that is done.
bool Gamepads::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
        watched->removeEventFilter(this);
        QMetaObject::invokeMethod(this, &Gamepads::watchTheInputDevices, Qt::QueuedConnection);
    }
    return false;
}

void Gamepads::watchTheInputDevices() {
    if (failed_) {
        return;
    }
    inputDevices_ = std::make_unique<QFileSystemWatcher>(QStringList{InputDevices});
    connect(inputDevices_.get(), &QFileSystemWatcher::directoryChanged, &settled_,
            qOverload<>(&QTimer::start));
    inputDevicesChanged();
}

void Gamepads::inputDevicesChanged() {
    if (joystickNodeThere()) {
        lookForPads();
    }
}

// While a pad is read, SDL sees the others come and go itself.
void Gamepads::lookForPads() {
    if (failed_ || reading() || !startSdl()) {
        return;
    }
    openNewPads();
    readEvents();
}

bool Gamepads::startSdl() {
    std::string why;
    sdl_ = loadSdl(why);
    if (!sdl_) {
        fail(why);
        return false;
    }
    // The game's own handlers, Qt's, stay those of the signals; and no video, no audio.
    sdl_->setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sdl_->initSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        fail(sdl_->getError());
        return false;
    }
    return true;
}

// After a pad has come or gone, SDL's devices are looked through: SDL drops the news of one that
// came where one before it goes before the news is read.
void Gamepads::readEvents() {
    SDL_Event event;
    bool padsChanged = false;
    while (sdl_->pollEvent(&event)) {
        switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            padsChanged = true;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            close(event.cdevice.which);
            padsChanged = true;
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            press(event.cbutton.button);
            break;
        default:
            break;
        }
    }
    if (padsChanged) {
        openNewPads();
    }
    if (pads_.empty()) {
        stopSdl();
    } else if (!reading()) {
        reads_.start();
        connected_(true);
    }
}

// By SDL's devices as they are now: the number that an event gave a pad as it came is another
// pad's, or none, once one before it has gone.
void Gamepads::openNewPads() {
    for (int device = 0; device < sdl_->devices(); ++device) {
        const SDL_JoystickID pad = sdl_->deviceInstance(device);
        if (!sdl_->isPad(device) || pads_.contains(pad)) {
            continue;
        }
        if (SDL_GameController* controller = sdl_->open(device)) {
            pads_.emplace(pad, controller);
        }
    }
}

void Gamepads::close(SDL_JoystickID pad) {
    if (const auto open = pads_.find(pad); open != pads_.end()) {
        sdl_->close(open->second);
        pads_.erase(open);
    }
}

// Handed on once the read is over: a press whose handler waits for the dialog's answer must not
// hold the reading up, or the presses meanwhile would come after the answer instead of being
// dropped as the game drops any that come while it waits.
void Gamepads::press(Uint8 button) {
    const char* name = sdl_->buttonName(static_cast<SDL_GameControllerButton>(button));
    if (name) {
        QMetaObject::invokeMethod(
            this, [this, name] { pressed_(name); }, Qt::QueuedConnection);
    }
}

void Gamepads::stopSdl() {
    const bool wasReading = reading();
    closeAll();
    reads_.stop();
    if (wasReading) {
        connected_(false);
    }
}

void Gamepads::closeAll() {
    for (const auto& [pad, controller] : pads_) {
        sdl_->close(controller);
    }
    pads_.clear();
    sdl_->quitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Said once: the game plays on without pads, and looks for none again.
void Gamepads::fail(std::string_view why) {
    std::fprintf(stderr, "zappling: no gamepads: %.*s\n", static_cast<int>(why.size()), why.data());
    failed_ = true;
    inputDevices_.reset();
}

} // namespace zappling
