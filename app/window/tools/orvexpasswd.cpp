// orvex-passwd LEVEL: reads a password from standard input and writes its
// salted digest as the level's entry of the access file.

#include "caccessdigest.h"
#include "caccessfile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// Reads one line; on a terminal without echo, so the password is not shown.
bool readPassword(QByteArray &password)
{
    const bool terminal = isatty(STDIN_FILENO);
    termios saved{};
    if (terminal && tcgetattr(STDIN_FILENO, &saved) == 0) {
        // The prompt goes to standard error, so it stays visible when standard output is
        // redirected and does not mix with the success line.
        std::fputs("Password: ", stderr);
        termios quiet = saved;
        // Only ECHO is cleared. The terminal stays in whatever line mode it had, so backspace and
        // the like still work while the password is typed.
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH also throws away input typed before this point, so keys pressed before the
        // prompt do not become part of the password.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    // A last line without a newline still counts as read; getline fails only when the input ends
    // before a single character, or on a read error.
    const bool read = bool(std::getline(std::cin, line));
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputs("\n", stderr);
    }
    // getline strips the newline but not a carriage return, so input with CRLF line ends would add
    // one to the password: "abc\r\n" must give "abc".
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    password = QByteArray::fromStdString(line);
    return read;
}

// Returns the exit status, so that main can report and leave in one statement.
int fail(const QString &message)
{
    QTextStream(stderr) << "orvex-passwd: " << message << '\n';
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvex-passwd"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Sets the password of an Orvex access level. The password is read from standard input.\n"
                       "Levels: %1.")
            .arg(CAccessFile::levelNames().join(QStringLiteral(", "))));
    parser.addHelpOption();
    const QCommandLineOption fileOption(QStringList{QStringLiteral("f"), QStringLiteral("file")},
                                        QStringLiteral("Access file to write (default: access.ini beside this tool)."),
                                        QStringLiteral("path"), CAccessFile::defaultPath());
    const QCommandLineOption iterationsOption(
        QStringList{QStringLiteral("i"), QStringLiteral("iterations")},
        QStringLiteral("PBKDF2 iterations, at least %1 (default %2).")
            .arg(CAccessDigest::kMinIterations)
            .arg(CAccessDigest::kDefaultIterations),
        QStringLiteral("count"), QString::number(CAccessDigest::kDefaultIterations));
    parser.addOption(fileOption);
    parser.addOption(iterationsOption);
    parser.addPositionalArgument(QStringLiteral("level"), QStringLiteral("The access level."));
    // process() ends the program itself for --help and for unknown options, so the code below sees
    // only options that parsed.
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    if (args.size() != 1)
        return fail(QStringLiteral("give exactly one level (%1)").arg(CAccessFile::levelNames().join(QStringLiteral(", "))));
    // The argument matches in any letter case, but the name kept is the one from levelNames(), so
    // the entry is written under that spelling.
    QString level;
    for (const QString &name : CAccessFile::levelNames()) {
        if (name.compare(args.first(), Qt::CaseInsensitive) == 0)
            level = name;
    }
    if (level.isEmpty())
        return fail(QStringLiteral("unknown level \"%1\" (%2)")
                        .arg(args.first(), CAccessFile::levelNames().join(QStringLiteral(", "))));
    // toInt() clears ok for text that is no number or does not fit an int. The count is checked
    // before the password is asked for, so a bad option fails without a prompt.
    bool ok = false;
    const int iterations = parser.value(iterationsOption).toInt(&ok);
    if (!ok || iterations < CAccessDigest::kMinIterations || iterations > CAccessDigest::kMaxIterations)
        return fail(QStringLiteral("iterations must be %1 to %2")
                        .arg(CAccessDigest::kMinIterations)
                        .arg(CAccessDigest::kMaxIterations));

    QByteArray password;
    // An empty line is refused just like missing input, so a level cannot be given an empty
    // password here.
    if (!readPassword(password) || password.isEmpty())
        return fail(QStringLiteral("no password on standard input"));

    const CAccessFile file(parser.value(fileOption));
    QString reason;
    if (!file.setDigest(level, CAccessDigest::create(password, iterations), &reason))
        return fail(reason);
    QTextStream(stdout) << "orvex-passwd: " << level << " set in " << file.path() << '\n';
    return 0;
}
