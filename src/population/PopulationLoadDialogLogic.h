// The screen that loads the area's women from the 43-file export: choose the PERSON and HOME
// files, look at the preview (counts and the first rows of each kind), then load them all.
#pragma once

#include "PopulationFileLoader.h"

#include <optional>

namespace velmora {

class DataModule;
class Interaction;

class PopulationLoadDialogLogic {
public:
    // What the preview lists: the new, updated and unchanged women, then each skip reason.
    enum Kind { New, Updated, Unchanged, FirstSkip };
    static constexpr int kKinds = FirstSkip + kPersonSkipCount;

    PopulationLoadDialogLogic(DataModule& dm, Interaction& ui);

    QString personPath() const { return m_personPath; }
    QString homePath() const { return m_homePath; }
    bool allAges() const { return m_allAges; }
    // A changed file or option drops the preview: it no longer says what would be written.
    void setPersonPath(const QString& path);
    void setHomePath(const QString& path);
    void setAllAges(bool all);
    void choosePerson();
    void chooseHome();

    // Reads the files into the preview; a file that cannot be read goes to the error box, a
    // refused header to a red dialog.
    bool check();
    const std::optional<PopulationLoadPreview>& preview() const { return m_preview; }
    bool canCheck() const { return !m_personPath.isEmpty(); }
    bool canLoad() const;

    static QString kindText(int kind);
    int count(int kind) const;
    const QVector<ListedPerson>& rows(int kind) const;

    // Writes the preview in one transaction with a progress window; tells what was written.
    bool load();

private:
    DataModule& m_dm;
    Interaction& m_ui;
    QString m_personPath, m_homePath;
    bool m_allAges = false;
    std::optional<PopulationLoadPreview> m_preview;
};

}  // namespace velmora
