// Modules of the device: the internal calls behind LoadLibraryW for the resources family and the emulator.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "windef.h"
#include "winbase.h"

namespace device {

class Component;
class Device;

// The module's embedded resource file (.res bytes): the shared object's DeviceModuleResources of
// DeviceModuleResourcesSize bytes, or what an in-process module was registered with. Empty when absent.
// NULL is the main module, as for the resource API.
std::span<const uint8_t> moduleResources(HMODULE module);

// Makes a loaded module without a shared object: \Windows\FILENAME with a reference count of 1, freed
// with FreeLibrary like any other. RESOURCES and the EXPORTS' code must outlive the module.
HMODULE registerInProcessModule(std::wstring_view fileName, std::span<const uint8_t> resources,
                                std::map<std::string, FARPROC> exports = {});

// The module GetModuleHandleW(NULL) answers: the running program. nullptr means the host program.
void setMainModule(HMODULE module);

// Tells every module DLL_PROCESS_DETACH, newest first, and hands back their state; destroying it unloads
// them. Called by Device::close before the other families' state goes.
std::unique_ptr<Component> detachModules(Device& device);

}  // namespace device
