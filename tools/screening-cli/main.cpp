// screening-cli: the screening engine from the command line.
//   screening-cli default                          the built-in configuration
//   screening-cli eval CONFIG MEASUREMENT AGE      evaluateAll of a measurement map
//   screening-cli batch DATABASE RECORDS [--all] [--config CONFIG]
//                                                  one line per row: index, pass, fail or none
//                                                  (a patient without any result)
// CONFIG, MEASUREMENT and RECORDS are JSON files or inline JSON text; AGE is in months.
// Without --config the batch uses the user's screening.json (read only).

#include "ScreeningController.h"
#include "ScreeningDefaults.h"
#include "ZvScreening.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

// One stream for the whole program, built at the first call, so all commands write through the
// same buffer and their output keeps its order.
QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

// Takes the argument as JSON text when its first non-blank character is a brace or a square
// bracket, and as a file path otherwise. A file whose name begins with such a character is reached
// through a path like ./[x].json. On false the cause is already printed, so callers just return 1.
bool readJson(const QString &arg, QJsonDocument *doc)
{
    QByteArray bytes;
    const QString trimmed = arg.trimmed();
    if (trimmed.startsWith(QLatin1Char('{')) || trimmed.startsWith(QLatin1Char('['))) {
        bytes = trimmed.toUtf8();
    } else {
        QFile f(arg);
        if (!f.open(QIODevice::ReadOnly)) {
            err() << "cannot open " << arg << Qt::endl;
            return false;
        }
        bytes = f.readAll();
    }
    QJsonParseError e;
    *doc = QJsonDocument::fromJson(bytes, &e);
    // Only the syntax is judged here; whether the document is an object or an array is left to the
    // caller.
    if (e.error != QJsonParseError::NoError) {
        err() << "JSON parse error in " << arg << ": " << e.errorString() << Qt::endl;
        return false;
    }
    return true;
}

int usage()
{
    err() << "usage: screening-cli default\n"
             "       screening-cli eval CONFIG MEASUREMENT AGE\n"
             "       screening-cli batch DATABASE RECORDS [--all] [--config CONFIG]"
          << Qt::endl;
    return 2;
}

int runEval(const QStringList &args)
{
    // The program name and the command come first, so the three operands sit at 2, 3 and 4.
    if (args.size() != 5)
        return usage();
    QJsonDocument config, measurement;
    if (!readJson(args.at(2), &config) || !readJson(args.at(3), &measurement))
        return 1;
    // A text such as "5y" converts to 0, the same as a real age of 0; only ok tells them apart.
    bool ok = false;
    const int age = args.at(4).toInt(&ok);
    if (!ok)
        return usage();
    ZvScreening screening;
    screening.adoptConfig(config.object().toVariantMap());
    const QVariantMap result = screening.evaluateAll(measurement.object().toVariantMap(), age);
    out() << QJsonDocument(QJsonObject::fromVariantMap(result)).toJson(QJsonDocument::Indented);
    return 0;
}

// Connects the handlers first, starts the screening, then stays in the event loop until the
// controller reports that it has finished. Results are printed by the handlers as they arrive, not
// gathered here.
int runBatch(QCoreApplication &app, const QStringList &args)
{
    if (args.size() < 4)
        return usage();
    bool allRecords = false;
    QString configArg;
    // Options may come in either order. --config takes the next argument and moves i past it; as
    // the last argument it has no value and ends in the usage text.
    for (int i = 4; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--all"))
            allRecords = true;
        else if (args.at(i) == QLatin1String("--config") && i + 1 < args.size())
            configArg = args.at(++i);
        else
            return usage();
    }
    QJsonDocument records;
    if (!readJson(args.at(3), &records))
        return 1;
    // A mistyped path ends here, before a controller is given it.
    if (!QFile::exists(args.at(2))) {
        err() << "no database at " << args.at(2) << Qt::endl;
        return 1;
    }
    ZvScreening screening;
    if (configArg.isEmpty()) {
        // Read-only mode is set before load, so it already holds while the user's configuration is
        // read.
        screening.setReadOnly(true);
        screening.load();
    } else {
        QJsonDocument config;
        if (!readJson(configArg, &config))
            return 1;
        screening.adoptConfig(config.object().toVariantMap());
    }
    ScreeningController controller(&screening);
    controller.setDbPath(args.at(2));
    int status = 0;
    QObject::connect(&controller, &ScreeningController::resultReady, &app, [](int index, bool passed, int) {
        out() << index << '\t' << (passed ? "pass" : "fail") << Qt::endl;
    });
    QObject::connect(&controller, &ScreeningController::noOutcome, &app,
                     [](int index, int) { out() << index << "\tnone" << Qt::endl; });
    // An error is printed and turns the exit code to 1, but this handler does not leave the loop;
    // only the finished signal does.
    QObject::connect(&controller, &ScreeningController::errorOccurred, &app, [&status](const QString &m, int) {
        err() << m << Qt::endl;
        status = 1;
    });
    QObject::connect(&controller, &ScreeningController::finished, &app, [&app] { app.quit(); });
    controller.startScreening(records.array().toVariantList(), allRecords, 0, 0, 0, 3);
    app.exec();
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // A call without a command counts as "default" and prints the built-in configuration. An
    // unknown command falls through to the usage text and code 2.
    const QString command = args.value(1, QStringLiteral("default"));
    if (command == QLatin1String("default")) {
        out() << QJsonDocument(QJsonObject::fromVariantMap(ScreeningDefaults::builtInConfig()))
                     .toJson(QJsonDocument::Indented);
        return 0;
    }
    if (command == QLatin1String("eval"))
        return runEval(args);
    if (command == QLatin1String("batch"))
        return runBatch(app, args);
    return usage();
}
