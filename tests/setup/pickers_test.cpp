/*
 * Checks the hospital picker and the area picker, first as logic objects and then as dialog
 * widgets over the test database. The hospital picker narrows its hospital list by the chosen
 * province. On close it copies the current hospital into public result fields, and findHospital
 * fills or clears those same fields by code. The area picker is positioned on an area code, which
 * sets the indexes of its group, province, district and sub-district lists and builds a caption
 * from them; close copies the chosen row into areaCode and the name fields. The widget tests queue
 * their clicks with zero-delay timers, because exec does not return until the dialog closes.
 */
#include "platform/SqlQuery.h"
#include "setup/AreaPickerLogic.h"
#include "setup/HospitalPickerLogic.h"
#include "setup/ui/AreaPicker.h"
#include "setup/ui/HospitalPicker.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QListWidget>
#include <QTimer>

using namespace velmora;
using velmora::test::TestDb;

namespace {
// Takes C strings so the cases can be written as plain literals.
void addHospital(TestDb& t, const char* code, const char* name, const char* title,
                 const char* area) {
    SqlQuery(t.db(), "INSERT INTO id_hospital (CODE, NAME, TITLE, AREA) VALUES (?, ?, ?, ?)")
        .bind(code)
        .bind(name)
        .bind(title)
        .bind(area)
        .exec();
}
}  // namespace

TEST(HospitalPicker, ListsFollowOneAnotherAndResultsSurviveTheClose) {
    TestDb t;
    addHospital(t, "11111", "ข รพ.สต.", "รพ.สต.", "500101");
    addHospital(t, "22222", "ก โรงพยาบาล", "รพช.", "500200");
    addHospital(t, "33333", "ลำพูน", "รพ.", "510101");
    HospitalPickerLogic picker(t.dm());
    picker.open();
    // The group list comes from the area data, not from the hospitals inserted above.
    ASSERT_EQ(picker.groups().front(), QStringLiteral("เขตสุขภาพที่ 1"));
    int chiangMai = -1;
    for (int i = 0; i < picker.provinces().size(); ++i)
        if (picker.provinces()[i]->code == "500000")
            chiangMai = i;
    ASSERT_GE(chiangMai, 0);
    picker.setProvince(chiangMai);
    // Two of the three hospitals lie in province 50, listed by name. currentFullName joins the
    // name and the title with a comma.
    ASSERT_EQ(picker.hospitals().size(), 2);
    EXPECT_EQ(picker.hospitals()[0].code, "22222");  // by name
    EXPECT_EQ(picker.currentFullName(), QStringLiteral("ก โรงพยาบาล, รพช."));
    // close copies the current hospital's code, area and title into the result fields.
    picker.setHospital(1);
    picker.close();
    EXPECT_EQ(picker.hospitalCode, "11111");
    EXPECT_EQ(picker.area, "500101");
    EXPECT_EQ(picker.hospitalTitle, QStringLiteral("รพ.สต."));

    EXPECT_TRUE(picker.findHospital("33333"));
    EXPECT_EQ(picker.hospitalName, QStringLiteral("ลำพูน"));
    // A missing code returns false and clears the code and name. A string full of quote marks is
    // treated as just another unknown code.
    EXPECT_FALSE(picker.findHospital("99999"));
    EXPECT_TRUE(picker.hospitalCode.isEmpty());
    EXPECT_TRUE(picker.hospitalName.isEmpty());
    EXPECT_FALSE(picker.findHospital("' OR 1=1 --"));
}

TEST(AreaPicker, EmptyCodeOpensOnFirstRows) {
    TestDb t;
    AreaPickerLogic picker(t.dm());
    picker.position("");
    // With no code, every list index is 0 and the caption keeps its dash-separated shape with no
    // area parts filled in.
    EXPECT_EQ(picker.caption(), "-00-0000-000000");
    EXPECT_EQ(picker.group(), 0);
    EXPECT_EQ(picker.province(), 0);
    EXPECT_EQ(picker.district(), 0);
    EXPECT_EQ(picker.subdistrict(), 0);
}

TEST(AreaPicker, PositionsOnACodeAndOffersProvinceAndDistrictRows) {
    TestDb t;
    AreaPickerLogic picker(t.dm());
    picker.position("500203");
    // The caption joins the group, the first two digits, the first four digits and the full code.
    // close then fills both areaCode and areaCode2 with the same value.
    EXPECT_EQ(picker.caption(), QStringLiteral("เขตสุขภาพที่ 1-50-5002-500203"));
    ASSERT_NE(picker.current(), nullptr);
    EXPECT_EQ(picker.current()->code, "500203");
    picker.close();
    EXPECT_EQ(picker.areaCode, "500203");
    EXPECT_EQ(picker.areaCode2, "500203");
    EXPECT_EQ(picker.changwat, QStringLiteral("เชียงใหม่"));
    EXPECT_FALSE(picker.amphor.isEmpty());

    // The district list starts with the province's own row; its sub-districts begin with the
    // district row itself, so choosing it gives the district's code.
    picker.setDistrict(0);
    EXPECT_EQ(picker.districts()[0]->code, "500000");
    picker.close();
    EXPECT_EQ(picker.areaCode, "500000");

    // A code that is not in the register leaves the lists on their first rows.
    picker.position("509999");
    // Only the province's row code and a sub-district index of 0 are checked here.
    EXPECT_EQ(picker.provinces()[picker.province()]->code, "500000");
    EXPECT_EQ(picker.subdistrict(), 0);
}

TEST(AreaPicker, RetiredRowsAreHiddenExceptProvinces) {
    TestDb t;
    // Marks the province, one district and one sub-district as retired. reloadAreas is needed so
    // that the picker reads the new STATUS values.
    SqlQuery(t.db(),
             "UPDATE id_area SET STATUS = 'X' WHERE AREA_CODE IN ('500000', '500200', '500101')")
        .exec();
    t.dm().reloadAreas();
    AreaPickerLogic picker(t.dm());
    picker.position("500102");
    bool provinceOffered = false;
    for (const AreaRow* r : picker.provinces())
        provinceOffered |= r->code == "500000";
    EXPECT_TRUE(provinceOffered);
    for (const AreaRow* r : picker.districts())
        EXPECT_NE(r->code, "500200");
    for (const AreaRow* r : picker.subdistricts())
        EXPECT_NE(r->code, "500101");
}

TEST(PickerWidgets, AreaPickerDoubleClickClosesWithOk) {
    TestDb t;
    AreaPicker picker(t.dm());
    picker.positionOn("500101");
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("เขตสุขภาพที่ 1-50-5001-500101"));
    EXPECT_TRUE(picker.stripText().startsWith("500101 เชียงใหม่"));
    // Fires once exec's event loop has started. Double-clicking the current sub-district accepts
    // the dialog, so exec returns 1.
    QTimer::singleShot(0, &picker, [&picker] {
        QListWidget* list = picker.subdistrictList();
        emit list->itemDoubleClicked(list->currentItem());
    });
    EXPECT_EQ(picker.exec(), 1);
    EXPECT_EQ(picker.logic().areaCode, "500101");

    HospitalPicker hospitals(t.dm());
    // Rejecting closes without a result, so exec does not return 1 and no hospital code is set.
    QTimer::singleShot(0, &hospitals, [&hospitals] { hospitals.reject(); });
    EXPECT_NE(hospitals.exec(), 1);
    EXPECT_TRUE(hospitals.logic().hospitalCode.isEmpty());  // the register is empty
}
