// The program folder (where dated export folders are made) and folder creation.
#pragma once

#include <QString>

namespace velmora {

class Interaction;

// ~/Velmora unless set otherwise (tests point it at a temporary folder).
QString programFolder();
void setProgramFolder(const QString& path);

// Creates the folder (one level) when missing; on failure shows "สร้าง Folder ไม่ได้ " + path
// and returns false.
bool makeFolder(const QString& path, Interaction& ui);

// Makes <parent>/<prefix>Export<yymmdd>(n) for the first free n in 1..1000 and returns its
// path; empty when none could be made. The parent is the program folder unless given.
QString newExportFolder(const QString& prefix, const QString& parent = {});

}  // namespace velmora
