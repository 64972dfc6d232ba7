// An SDL whose game controller subsystem cannot start, as where no joystick driver answers: the
// functions that the game's pad reader looks for, each as SDL declares it.
#include <SDL.h>

extern "C" {

SDL_bool SDL_SetHint(const char*, const char*) { return SDL_TRUE; }
int SDL_InitSubSystem(Uint32) { return -1; }
void SDL_QuitSubSystem(Uint32) {}
const char* SDL_GetError() { return "no joystick driver answers"; }
int SDL_PollEvent(SDL_Event*) { return 0; }
int SDL_NumJoysticks() { return 0; }
SDL_bool SDL_IsGameController(int) { return SDL_FALSE; }
SDL_JoystickID SDL_JoystickGetDeviceInstanceID(int) { return -1; }
SDL_GameController* SDL_GameControllerOpen(int) { return nullptr; }
void SDL_GameControllerClose(SDL_GameController*) {}
const char* SDL_GameControllerGetStringForButton(SDL_GameControllerButton) { return nullptr; }
}
