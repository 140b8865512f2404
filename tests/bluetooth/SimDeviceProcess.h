#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>
#include <QtTest>

// Runs zv-device-sim for one test: ports from its ready line, commands over its control port.
class SimDeviceProcess
{
public:
    ~SimDeviceProcess() { stop(); }

    bool start(const QStringList &args)
    {
        m_args = args;
        m_process.setProgram(QStringLiteral(ZV_DEVICE_SIM_PATH));
        m_process.setArguments(QStringList{"--exit-on-stdin-close"} + args);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        if (!m_process.waitForStarted(5000))
            return false;
        QByteArray line;
        QElapsedTimer t;
        t.start();
        while (!line.endsWith('\n') && t.elapsed() < 10000) {
            if (!m_process.waitForReadyRead(200) && m_process.state() != QProcess::Running)
                return false;
            line += m_process.readLine();
        }
        const QJsonObject ready = QJsonDocument::fromJson(line).object();
        if (ready.value("event").toString() != QLatin1String("ready"))
            return false;
        uiPort = quint16(ready.value("ui").toInt());
        dbPort = quint16(ready.value("db").toInt());
        controlPort = quint16(ready.value("control").toInt());
        m_control.abort();
        m_control.connectToHost(QHostAddress::LocalHost, controlPort);
        return m_control.waitForConnected(5000);
    }

    // Sends one command and returns its reply (violation events on the way are kept).
    QJsonObject control(QJsonObject cmd)
    {
        cmd.insert("tag", ++m_tag);
        m_control.write(QJsonDocument(cmd).toJson(QJsonDocument::Compact) + "\n");
        m_control.flush();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000) {
            while (m_control.canReadLine()) {
                const QJsonObject reply = QJsonDocument::fromJson(m_control.readLine()).object();
                if (reply.value("event").toString() == QLatin1String("violation"))
                    violations << reply;
                else if (reply.value("tag").toInt() == m_tag)
                    return reply;
            }
            // Let the test's own event loop run too: the worker lives there.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            m_control.waitForReadyRead(5);
        }
        return {};
    }

    // A line as typed; the reply is the next line that is not a violation event.
    QJsonObject controlRaw(const QByteArray &line)
    {
        m_control.write(line + "\n");
        m_control.flush();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000) {
            while (m_control.canReadLine()) {
                const QJsonObject reply = QJsonDocument::fromJson(m_control.readLine()).object();
                if (reply.value("event").toString() == QLatin1String("violation"))
                    violations << reply;
                else
                    return reply;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            m_control.waitForReadyRead(5);
        }
        return {};
    }

    QJsonArray transcript(const QString &since = {})
    {
        return control({{"cmd", "transcript"}, {"since", since}}).value("entries").toArray();
    }

    // Requests the application sent, in order: the JSON texts of "in" entries on a socket.
    QList<QJsonObject> received(const QString &socket = "ui", const QString &since = {})
    {
        QList<QJsonObject> out;
        for (const QJsonValue &v : transcript(since)) {
            const QJsonObject e = v.toObject();
            if (e.value("dir").toString() == QLatin1String("in") && e.value("socket").toString() == socket)
                out << QJsonDocument::fromJson(e.value("json").toString().toUtf8()).object();
        }
        return out;
    }

    QList<QJsonObject> receivedOfKind(const QString &kind, const QString &socket = "ui")
    {
        QList<QJsonObject> out;
        for (const QJsonObject &o : received(socket))
            if (o.value("request").toString() == kind)
                out << o;
        return out;
    }

    QStringList transcriptViolations()
    {
        QStringList out;
        for (const QJsonValue &v : transcript())
            if (v.toObject().contains("violation"))
                out << QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
        return out;
    }

    void stop()
    {
        if (m_process.state() == QProcess::Running) {
            m_control.write("{\"cmd\":\"quit\"}\n");
            m_control.flush();
            if (!m_process.waitForFinished(2000)) {
                m_process.kill();
                m_process.waitForFinished(2000);
            }
        }
    }

    // The device switched off ({"cmd":"quit"}), as one that went out of range: what its
    // transcript called a violation is kept. startAgain() switches it on again on the same
    // ports, its store afresh from the same arguments.
    void switchOff()
    {
        for (const QString &v : transcriptViolations())
            violations << QJsonDocument::fromJson(v.toUtf8()).object();
        stop();
    }

    bool startAgain()
    {
        const QStringList args = m_args;
        const bool started = start(args + QStringList{QStringLiteral("--ui-port"), QString::number(uiPort),
                                                      QStringLiteral("--db-port"), QString::number(dbPort),
                                                      QStringLiteral("--control-port"), QString::number(controlPort)});
        m_args = args;
        return started;
    }

    qint64 processId() const { return m_process.processId(); }

    quint16 uiPort = 0, dbPort = 0, controlPort = 0;
    QList<QJsonObject> violations;

private:
    QProcess m_process;
    QStringList m_args;
    QTcpSocket m_control;
    int m_tag = 0;
};
