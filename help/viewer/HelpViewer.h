// The help viewer's brain: takes the game's requests, reads help files and decides which window shows what.
#pragma once

#include "help/format/HelpFile.h"
#include "help/protocol/HelpProtocol.h"
#include "help/viewer/HelpFileSource.h"
#include "help/viewer/HelpWindows.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class QMessageBox;

namespace slidora::help {

struct Document {
    QString path;  // empty for the viewer's own help
    help::HelpFile file;
    FileStamp stamp;
};
using DocumentPtr = std::shared_ptr<const Document>;

// The file argument of a request: a path, perhaps followed by ">window".
struct FileArgument {
    QString path;
    QString window;
};
FileArgument SplitFileArgument(const std::string& argument);

class HelpViewer {
public:
    // Each line says what the viewer did; tests and authors read them.
    using Report = std::function<void(const QString&)>;

    // Back goes at most this many topics back; older steps are forgotten.
    static constexpr std::size_t kMaxHistory = 100;

    explicit HelpViewer(Report report = {});
    ~HelpViewer();
    HelpViewer(const HelpViewer&) = delete;
    HelpViewer& operator=(const HelpViewer&) = delete;

    void Handle(const HelpRequest& request);

    // Called after HELP_QUIT has closed every window.
    void SetQuitAction(std::function<void()> quit) { quit_ = std::move(quit); }

    // Brings a window the viewer shows in front, for a request the player
    // made at userTime (the request's time, never 0), beyond what the toolkit
    // does: a window manager that prevents focus stealing wants the time.
    using Activate = std::function<void(QWidget& window, std::uint32_t userTime)>;
    void SetActivateAction(Activate activate) { activate_ = std::move(activate); }

    // What is on screen, for tests.
    MainHelpWindow* Main() const { return main_.get(); }
    SecondaryHelpWindow* Secondary(const QString& name) const;
    PopupTopic* Popup() const { return popup_.get(); }
    FinderDialog* Finder() const { return finder_.get(); }
    QMessageBox* Message() const { return message_.get(); }

private:
    struct Place {
        DocumentPtr document;
        std::uint32_t topic = 0;
    };
    // A damaged file's message, kept until the file changes, so that asking
    // again does not read and parse it again.
    struct Verdict {
        FileStamp stamp;
        QString message;
    };
    struct SecondarySlot {
        std::unique_ptr<SecondaryHelpWindow> window;
        DocumentPtr document;
        int serial = 0;
    };

    DocumentPtr Load(const QString& path);
    DocumentPtr Read(const QString& path, HelpFileSource& source);
    const help::Topic* FindTopic(const DocumentPtr& document, std::uint32_t topic);

    void ShowContext(const DocumentPtr& document, const QString& window, std::uint32_t topic);
    void ShowInMain(const DocumentPtr& document, std::uint32_t topic);
    void ShowInWindow(const DocumentPtr& document, const QString& window, std::uint32_t topic);
    void ShowPopup(const DocumentPtr& document, std::uint32_t topic);
    void ShowContents(const DocumentPtr& document);
    void ShowFinder(const DocumentPtr& document);
    void Back();
    void RunMacros(const DocumentPtr& document, std::string_view macros);
    void Follow(const DocumentPtr& document, const help::Link& link, const QString& fromWindow);
    void ShowMessage(const QString& text);
    void Quit();

    MainHelpWindow& MainWindow();
    DocumentPtr MainDocument() const;
    void Tell(const QString& line) const;
    void Present(QWidget& window);

    Report report_;
    std::function<void()> quit_;
    Activate activate_;
    std::uint32_t userTime_ = 0;  // the time of the request being handled
    DocumentPtr helpOnHelp_;
    std::map<QString, DocumentPtr> documents_;
    std::map<QString, Verdict> damaged_;
    std::optional<Place> current_;
    std::vector<Place> history_;
    std::unique_ptr<MainHelpWindow> main_;
    int mainSerial_ = 0;
    std::map<QString, SecondarySlot> secondary_;
    std::unique_ptr<PopupTopic> popup_;
    DocumentPtr popupDocument_;
    std::unique_ptr<FinderDialog> finder_;
    DocumentPtr finderDocument_;
    std::unique_ptr<QMessageBox> message_;
    int windowsMade_ = 0;
};

}  // namespace slidora::help
