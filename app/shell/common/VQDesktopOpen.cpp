#include "app/shell/common/VQDesktopOpen.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>
#include <QWidget>

namespace QBUI {

namespace {

constexpr UINT kOpenFailedText = 46504;
constexpr UINT kOpenerNotStartedText = 46505;
constexpr UINT kOpenerStatusText = 46506;
// The meanings of the statuses 1 to 4, then of any other.
constexpr UINT kStatusMeanings[] = {46507, 46508, 46509, 46510};
constexpr UINT kUnknownStatusText = 46511;
constexpr UINT kOpenerCrashedText = 46512;
// The opener ended by a signal.
constexpr int kOpenerCrashed = -2;
// Of a long error output, its end is read.
constexpr qint64 kShownErrorBytes = 1024;

std::wstring LoadOr(UINT id, const wchar_t* fallback)
{
    std::wstring text;
    return LoadResString(id, text) ? text : std::wstring(fallback);
}

void ShowFailure(const std::wstring& target, int status, const std::string& errorOutput)
{
    ShowAppWarning(DesktopOpenFailureText(target, status, errorOutput));
}

// What the opener wrote to its error output: the last kShownErrorBytes of it.
std::string ReadErrorOutput(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    if (file.size() > kShownErrorBytes)
        file.seek(file.size() - kShownErrorBytes);
    return file.read(kShownErrorBytes).toStdString();
}

} // namespace

std::wstring DesktopOpenFailureText(const std::wstring& target, int status, const std::string& errorOutput)
{
    std::wstring reason;
    if (status == kOpenerNotStarted) {
        reason = LoadOr(kOpenerNotStartedText, L"xdg-open could not be started.");
    } else if (status == kOpenerCrashed) {
        reason = LoadOr(kOpenerCrashedText, L"xdg-open ended abnormally.");
    } else {
        const UINT meaning = status >= 1 && status <= 4 ? kStatusMeanings[status - 1] : kUnknownStatusText;
        try {
            reason = FormatStringID2(kOpenerStatusText, std::to_wstring(status), LoadResStringOrThrow(meaning));
        } catch (const CVQRCError&) {
            reason = L"xdg-open ended with status " + std::to_wstring(status) + L".";
        }
    }
    // The opener's last word says why ("no method available for opening ..."); the lines
    // before it name every program it tried.
    const QStringList lines = QString::fromUtf8(errorOutput.data(), static_cast<qsizetype>(errorOutput.size()))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString last = lines.isEmpty() ? QString() : lines.back().trimmed();
    if (!last.isEmpty())
        reason += L"\n" + last.toStdWString();
    try {
        return FormatStringID2(kOpenFailedText, target, reason);
    } catch (const CVQRCError&) {
        return target + L" could not be opened.\n\n" + reason;
    }
}

bool OpenOnDesktopWatched(const std::wstring& target, QWidget* owner)
{
    if (target.empty())
        return false;
    // The error output goes to a file rather than a pipe: the program the opener starts
    // inherits it and may write to it long after the opener has ended.
    QString errorPath;
    {
        QTemporaryFile errors(QDir::tempPath() + QStringLiteral("/quillbrook-open-XXXXXX.txt"));
        errors.setAutoRemove(false);
        if (errors.open())
            errorPath = errors.fileName();
    }
    auto* process = new QProcess(owner);
    process->setStandardOutputFile(QProcess::nullDevice());
    if (!errorPath.isEmpty())
        process->setStandardErrorFile(errorPath);
    auto finish = [process, errorPath, target](int status) {
        const std::string output = errorPath.isEmpty() ? std::string() : ReadErrorOutput(errorPath);
        if (!errorPath.isEmpty())
            QFile::remove(errorPath);
        process->deleteLater();
        if (status != 0)
            ShowFailure(target, status, output);
    };
    QObject::connect(process, &QProcess::errorOccurred, process, [finish](QProcess::ProcessError error) {
        // A crash or a lost process also ends in finished, which tells it.
        if (error == QProcess::FailedToStart)
            finish(kOpenerNotStarted);
    });
    QObject::connect(process, &QProcess::finished, process, [finish](int code, QProcess::ExitStatus exit) {
        finish(exit == QProcess::NormalExit ? code : kOpenerCrashed);
    });
    process->start(QStringLiteral("xdg-open"), {QString::fromStdWString(target)});
    return process->state() != QProcess::NotRunning || process->error() != QProcess::FailedToStart;
}

} // namespace QBUI
