// A ".vrx" settings file the user loads: any bytes must load into the model without a fault.

#include "FuzzInput.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = vireo::fuzz::writeScratch("settings.vrx", data, size);
    vireo::SettingsModel model;
    vireo::ReadConfig(model, path);
    return 0;
}
