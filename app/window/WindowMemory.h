// What the window remembers between sessions, through QSettings: its size, place and maximized
// state, the folder each file menu was last in, and short lists of the scripts and INI files
// recently used, offered under File / Open Recent. The first start opens the window wide enough
// for a typical script line to show without wrapping.
#pragma once

#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>

class QMainWindow;
class QMenu;
class TForm1;

class WindowMemory : public QObject {
    Q_OBJECT

public:
    // How many entries each recent list keeps.
    static constexpr int kRecentCount = 6;
    // Columns of a typical exported script line.
    static constexpr int kTypicalLineColumns = 120;

    // Places `window` as the last session left it (or at the first-start size), points the
    // form's file components at the folders last used, and adds Open Recent to the menu
    // "Menu_File". The settings live in the user's configuration folder ("tersify/window").
    // Saves when the window closes.
    WindowMemory(QMainWindow& window, TForm1& form);

    // Puts the files the form has open now at the top of the recent lists.
    void noteOpenFiles();
    const QStringList& recentScripts() const { return scripts_.paths; }
    const QStringList& recentIniFiles() const { return iniFiles_.paths; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One recent list and the settings key it is kept under.
    struct RecentList {
        QString key;
        QStringList paths;
    };

    void placeWindow();
    void restoreFolders();
    void save();
    void note(RecentList& list, const QString& path);
    void store(RecentList& list);
    void fillRecentMenu();
    void openRecent(RecentList& list, const QString& path);

    QMainWindow& window_;
    TForm1& form_;
    QSettings settings_;
    QMenu* recentMenu_ = nullptr;
    RecentList scripts_;
    RecentList iniFiles_;
};
