/*
 * Registers handlers that run the hospital and area pickers modally. An accepted pick becomes the
 * screen's Answer, built from the picker logic's result fields; any other exec result gives no
 * answer.
 */
#include "PickerScreens.h"

#include "AreaPicker.h"
#include "HospitalPicker.h"
#include "platform/ui/ScreenRegistry.h"
#include "records/Screens.h"
#include "setup/Screens.h"

namespace velmora {

void registerPickerScreens() {
    ScreenRegistry::add<screens::HospitalPicker>(
        [](const ScreenContext& c, const auto&) -> std::optional<screens::HospitalPicker::Answer> {
            HospitalPicker picker(c.dm, c.parent);
            // exec returns 1 for QDialog::Accepted.
            if (picker.exec() != 1)
                return std::nullopt;
            const HospitalPickerLogic& r = picker.logic();
            return screens::HospitalPicker::Answer{r.hospitalCode, r.hospitalName, r.area,
                                                   r.hospitalTitle};
        });
    ScreenRegistry::add<screens::AreaPicker>(
        [](const ScreenContext& c,
           const screens::AreaPicker::Args& args) -> std::optional<screens::AreaPicker::Answer> {
            AreaPicker picker(c.dm, c.parent);
            // When the caller passes a code, the picker is positioned on it before it is shown.
            if (args.code)
                picker.positionOn(*args.code);
            if (picker.exec() != 1)
                return std::nullopt;
            const AreaPickerLogic& r = picker.logic();
            return screens::AreaPicker::Answer{r.areaCode, r.changwat, r.amphor, r.areaCode2};
        });
}

}  // namespace velmora
