// Carries out the game's help requests: loads help files, finds topics and shows them in the right window.
#include "help/viewer/HelpViewer.h"

#include "help/viewer/BuiltInHelp.h"
#include "help/viewer/Macros.h"
#include "help/viewer/Utf8.h"

#include <QCursor>
#include <QMessageBox>

namespace slidora::help {
namespace {

const QString kViewerTitle = QStringLiteral("Slidora Help");
const QString kMainWindow = QStringLiteral("main");

DocumentPtr BuiltInDocument() {
    auto parsed = help::ParseHelpFile(HelpOnHelpText());
    auto document = std::make_shared<Document>();
    if (parsed.file) document->file = std::move(*parsed.file);
    return document;
}

}  // namespace

FileArgument SplitFileArgument(const std::string& argument) {
    const auto arrow = argument.rfind('>');
    if (arrow != std::string::npos && help::IsWindowName(std::string_view(argument).substr(arrow + 1)))
        return {QString::fromLocal8Bit(argument.substr(0, arrow)), QString::fromLatin1(argument.substr(arrow + 1))};
    return {QString::fromLocal8Bit(argument), {}};
}

HelpViewer::HelpViewer(Report report) : report_(std::move(report)), helpOnHelp_(BuiltInDocument()) {}

HelpViewer::~HelpViewer() = default;

void HelpViewer::Present(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
    if (activate_ && userTime_ != 0) activate_(window, userTime_);
}

void HelpViewer::Handle(const HelpRequest& request) {
    userTime_ = request.userTime;
    const auto* number = std::get_if<std::uint32_t>(&request.data);
    const auto* bytes = std::get_if<std::string>(&request.data);
    if (request.command == HELP_QUIT) return Quit();
    if (request.command == HELP_HELPONHELP) return ShowContents(helpOnHelp_);

    const FileArgument file = SplitFileArgument(request.file);
    const bool known = (number && (request.command == HELP_CONTEXT || request.command == HELP_CONTEXTPOPUP ||
                                   request.command == HELP_CONTENTS || request.command == HELP_FINDER)) ||
                       (bytes && request.command == HELP_COMMAND);
    if (!known) return Tell(QStringLiteral("ignore command %1").arg(request.command));
    const DocumentPtr document = Load(file.path);
    if (!document) return;
    switch (request.command) {
        case HELP_CONTEXT: return ShowContext(document, file.window, *number);
        case HELP_CONTEXTPOPUP: return ShowPopup(document, *number);
        case HELP_CONTENTS: return ShowContents(document);
        case HELP_FINDER: return ShowFinder(document);
        default: return RunMacros(document, std::string_view(bytes->c_str()));  // up to its first NUL
    }
}

SecondaryHelpWindow* HelpViewer::Secondary(const QString& name) const {
    const auto found = secondary_.find(name);
    return found == secondary_.end() ? nullptr : found->second.window.get();
}

DocumentPtr HelpViewer::Load(const QString& path) {
    HelpFileSource source(path);
    const auto cached = documents_.find(path);
    if (cached != documents_.end() && source.Outcome() == HelpFileSource::Status::Open &&
        cached->second->stamp == source.Stamp())
        return cached->second;
    documents_.erase(path);
    DocumentPtr document = Read(path, source);
    if (document) documents_[path] = document;
    return document;
}

DocumentPtr HelpViewer::Read(const QString& path, HelpFileSource& source) {
    switch (source.Outcome()) {
        case HelpFileSource::Status::Open: break;
        case HelpFileSource::Status::Missing:
            ShowMessage(QStringLiteral("Cannot find the help file \"%1\".").arg(path));
            return nullptr;
        case HelpFileSource::Status::NotAFile:
            ShowMessage(QStringLiteral("\"%1\" is not a help file.").arg(path));
            return nullptr;
        case HelpFileSource::Status::Unreadable:
            ShowMessage(QStringLiteral("Cannot open the help file \"%1\": %2.").arg(path, source.Error()));
            return nullptr;
    }
    const auto known = damaged_.find(path);
    if (known != damaged_.end() && known->second.stamp == source.Stamp()) {
        ShowMessage(known->second.message);
        return nullptr;
    }
    damaged_.erase(path);
    // One byte past the limit, so that the parser sees a file that is too large.
    const QByteArray bytes = source.Read(help::kMaxFileBytes + 1);
    auto parsed = help::ParseHelpFile(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!parsed.file) {
        const QString message =
            QStringLiteral("The help file \"%1\" is damaged: %2.").arg(path, FromUtf8(parsed.error.Describe()));
        damaged_[path] = Verdict{source.Stamp(), message};
        ShowMessage(message);
        return nullptr;
    }
    return std::make_shared<Document>(Document{path, std::move(*parsed.file), source.Stamp()});
}

const help::Topic* HelpViewer::FindTopic(const DocumentPtr& document, std::uint32_t topic) {
    const help::Topic* found = document->file.FindTopic(topic);
    if (!found)
        ShowMessage(
            QStringLiteral("The help file \"%1\" has no topic number %2.").arg(document->path, QString::number(topic)));
    return found;
}

void HelpViewer::ShowContext(const DocumentPtr& document, const QString& window, std::uint32_t topic) {
    if (window.isEmpty()) return ShowInMain(document, topic);
    ShowInWindow(document, window, topic);
}

void HelpViewer::ShowInMain(const DocumentPtr& document, std::uint32_t topic) {
    const help::Topic* found = FindTopic(document, topic);
    if (!found) return;
    MainHelpWindow& window = MainWindow();
    const bool sameTopic = current_ && current_->document == document && current_->topic == topic;
    if (current_ && !sameTopic && window.isVisible()) {
        if (history_.size() == kMaxHistory) history_.erase(history_.begin());
        history_.push_back(*current_);
    }
    current_ = Place{document, topic};
    window.ShowTopic(FromUtf8(document->file.title), *found, !history_.empty());
    Present(window);
    Tell(QStringLiteral("show %1 %2 %3 %4").arg(kMainWindow).arg(mainSerial_).arg(topic).arg(FromUtf8(found->title)));
}

void HelpViewer::ShowInWindow(const DocumentPtr& document, const QString& name, std::uint32_t topic) {
    const help::WindowDef* definition = document->file.FindWindow(name.toStdString());
    if (!definition)
        return ShowMessage(QStringLiteral("The help file \"%1\" has no window named %2.").arg(document->path, name));
    const help::Topic* found = FindTopic(document, topic);
    if (!found) return;
    SecondarySlot& secondary = secondary_[name];
    if (!secondary.window) {
        secondary.window = std::make_unique<SecondaryHelpWindow>(
            [this, name](const help::Link& link) { Follow(secondary_[name].document, link, name); });
        secondary.serial = ++windowsMade_;
    }
    secondary.document = document;
    secondary.window->ShowTopic(*definition, *found);
    Present(*secondary.window);
    Tell(QStringLiteral("show %1 %2 %3 %4").arg(name).arg(secondary.serial).arg(topic).arg(FromUtf8(found->title)));
}

void HelpViewer::ShowPopup(const DocumentPtr& document, std::uint32_t topic) {
    const help::Topic* found = FindTopic(document, topic);
    if (!found) return;
    if (!popup_)
        popup_ = std::make_unique<PopupTopic>([this](const help::Link& link) {
            popup_->close();
            Follow(popupDocument_, link, kMainWindow);
        });
    popupDocument_ = document;
    popup_->ShowTopic(*found, QCursor::pos());
    Tell(QStringLiteral("popup %1 %2").arg(topic).arg(FromUtf8(found->title)));
}

void HelpViewer::ShowContents(const DocumentPtr& document) { ShowInMain(document, document->file.contents); }

void HelpViewer::ShowFinder(const DocumentPtr& document) {
    if (!finder_)
        finder_ = std::make_unique<FinderDialog>([this](std::uint32_t topic) { ShowInMain(finderDocument_, topic); });
    finderDocument_ = document;
    finder_->SetFile(document->file);
    Present(*finder_);
    Tell(QStringLiteral("finder %1").arg(finder_->VisibleTopics()));
}

void HelpViewer::Back() {
    if (history_.empty()) return;
    const Place previous = history_.back();
    history_.pop_back();
    current_.reset();  // so the step back is not remembered as a step
    ShowInMain(previous.document, previous.topic);
}

void HelpViewer::RunMacros(const DocumentPtr& document, std::string_view macros) {
    const MacroList list = ParseMacros(macros);
    for (const auto& ignored : list.ignored) Tell(QStringLiteral("ignore macro %1").arg(FromUtf8(ignored)));
    for (const MacroAction& action : list.actions) {
        switch (action.kind) {
            case MacroKind::Contents: ShowContents(document); break;
            case MacroKind::JumpContext: ShowInMain(document, action.topic); break;
            case MacroKind::Back: Back(); break;
            case MacroKind::Search: ShowFinder(document); break;
        }
    }
}

void HelpViewer::Follow(const DocumentPtr& document, const help::Link& link, const QString& fromWindow) {
    if (!document) return;
    switch (link.kind) {
        case help::LinkKind::Popup: return ShowPopup(document, link.topic);
        case help::LinkKind::Window: return ShowInWindow(document, FromUtf8(link.window), link.topic);
        case help::LinkKind::Jump: break;
    }
    // A jump stays in the window it was made in.
    if (fromWindow == kMainWindow) ShowInMain(document, link.topic);
    else ShowInWindow(document, fromWindow, link.topic);
}

void HelpViewer::ShowMessage(const QString& text) {
    if (!message_) {
        message_ = std::make_unique<QMessageBox>(QMessageBox::Warning, kViewerTitle, QString(), QMessageBox::Ok);
        message_->setModal(false);
        // Messages quote the help file: shown as written, never as markup.
        message_->setTextFormat(Qt::PlainText);
    }
    message_->setText(text);
    Present(*message_);
    Tell(QStringLiteral("message ") + text);
}

void HelpViewer::Quit() {
    Tell(QStringLiteral("quit"));
    for (QWidget* window : std::initializer_list<QWidget*>{main_.get(), popup_.get(), finder_.get(), message_.get()})
        if (window) window->hide();
    for (auto& [name, secondary] : secondary_) secondary.window->hide();
    if (quit_) quit_();
}

MainHelpWindow& HelpViewer::MainWindow() {
    if (!main_) {
        main_ = std::make_unique<MainHelpWindow>(MainHelpWindow::Actions{
            [this] {
                if (const auto d = MainDocument()) ShowContents(d);
            },
            [this] {
                if (const auto d = MainDocument()) ShowFinder(d);
            },
            [this] { Back(); },
            [this] { ShowContents(helpOnHelp_); },
            [this](const help::Link& link) { Follow(MainDocument(), link, kMainWindow); },
        });
        mainSerial_ = ++windowsMade_;
    }
    return *main_;
}

DocumentPtr HelpViewer::MainDocument() const { return current_ ? current_->document : nullptr; }

void HelpViewer::Tell(const QString& line) const {
    if (report_) report_(line);
}

}  // namespace slidora::help
