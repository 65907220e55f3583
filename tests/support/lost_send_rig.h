#pragma once

#include "tests/support/fault_proxy.h"
#include "tests/support/store_server/order_state.h"
#include "tests/support/store_server/store_server.h"

#include <QDialog>
#include <QImage>
#include <QPushButton>
#include <QTime>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

namespace brevane::test {

// How a terminal's send to the kitchen is lost on its way.
enum class Lost {
    Reply,          // the server files it; the connection closes without its reply
    Request,        // the connection closes before the server sees it
    GatewayTimeout, // the server files it; a gateway answers 504
    BadGateway,     // the server files it; a gateway answers 502
};

inline bool filedDespite(Lost lost)
{
    return lost != Lost::Request;
}

// What another terminal files on the order between the lost send and the next one.
enum class Meanwhile {
    Nothing,
    // Another till (POS 09) sends a bun cha.
    OtherLine,
    // A terminal of the sender's POS and kind sends, that minute, the same lines but the egg
    // coffee without its option.
    LookAlikeWithoutOptions,
    // The same lines with the same option, from the sender's POS, the minute before.
    LookAlikeMinuteBefore,
    // A terminal of the other kind set to the sender's POS (a handheld beside a till, a till
    // beside a handheld) sends the same lines that minute.
    SameLinesFromTheOtherKind,
};

// How the terminal's next send ends.
enum class Settled {
    // Taken as arrived without a question.
    Arrived,
    // Not on the server: sent again without a question.
    SentAgain,
    // Asked; answered by a tap on the highlighted answer, by Enter, by a tap where OK stands in
    // the terminal's other questions, by the back key (Escape on the till: the question closes
    // and is asked again at the next send, then answered by its highlighted answer), or by
    // "Send again".
    AskedDefault,
    AskedEnter,
    AskedTapWhereOkIs,
    AskedBack,
    AskedSendAgain,
};

inline bool asked(Settled settled)
{
    return settled != Settled::Arrived && settled != Settled::SentAgain;
}

inline bool sentAgain(Settled settled)
{
    return settled == Settled::SentAgain || settled == Settled::AskedSendAgain;
}

// The stand-in store server behind a fault proxy, for a terminal whose send to the kitchen is
// lost and settled by its next send, on either layout: the egg coffee (its temperature chosen
// with it) on sale, the lost send, what other terminals file meanwhile, and the server's lines
// afterwards. An order is named by its open date and sequence (any JSON holding both).
class LostSendRig
{
public:
    // `otherKindOrderBy`: the "order_by" a terminal of the other kind sends.
    LostSendRig(StoreServer &server, std::string otherKindOrderBy)
        : server(server), proxy(server.port()), m_otherKindOrderBy(std::move(otherKindOrderBy))
    {
        server.data().updateAll([](Json &documents) {
            Json kept = Json::array();
            for (const Json &row : documents["inventories"]) {
                if (row.value("menu_code", "") != "D103")
                    kept.push_back(row);
            }
            documents["inventories"] = kept;
            return 0;
        });
    }
    ~LostSendRig() { proxy.clearFaults(); }

    size_t sends() const { return proxy.count("PATCH", "/pos/tables/"); }

    // The next send goes as `lost` says; the proxy's log starts afresh.
    void loseTheNextSend(Lost lost)
    {
        proxy.clearLog();
        switch (lost) {
        case Lost::Reply:
            proxy.setFault("PATCH", "/pos/tables/", ProxyFault::of(ProxyFault::Kind::ResetAfter));
            break;
        case Lost::Request:
            proxy.setFault("PATCH", "/pos/tables/", ProxyFault::of(ProxyFault::Kind::ResetBefore));
            break;
        case Lost::GatewayTimeout:
            proxy.setFault("PATCH", "/pos/tables/", ProxyFault::after(504, Json()));
            break;
        case Lost::BadGateway:
            proxy.setFault("PATCH", "/pos/tables/", ProxyFault::after(502, Json()));
            break;
        }
    }

    // The lines of the last send as they went on the wire.
    Json lastSentLines() const
    {
        Json body;
        for (const ProxiedRequest &request : proxy.log()) {
            if (request.method == "PATCH" && request.path == "/api/pos/tables/")
                body = Json::parse(request.body);
        }
        return body.value("items", Json::array());
    }

    // The minute ("HHmm") the lost send's lines were ordered in.
    static std::string minuteOf(const Json &sent)
    {
        return sent.at(0).value("order_time", std::string()).substr(0, 4);
    }

    Json serverOrder(const Json &order)
    {
        Json found;
        server.data().updateAll([&](Json &documents) {
            if (Json *held = order_state::findOrder(
                    documents, order["open_date"].get<std::string>(), order["order_sequence"]))
                found = *held;
            return 0;
        });
        return found;
    }

    // Puts `lines` on the order as another terminal's send from POS `posCode` files them.
    void fileOnTheServer(const Json &order, const Json &lines, const std::string &posCode)
    {
        server.data().updateAll([&](Json &documents) {
            Json *held = order_state::findOrder(documents, order["open_date"].get<std::string>(),
                                                order["order_sequence"]);
            EXPECT_TRUE(held);
            if (held)
                order_state::appendLines(*held, lines, posCode, server.lineEcho());
            return 0;
        });
    }

    // Files what other terminals send meanwhile; `sent` are the lost send's lines (a pho, then
    // an egg coffee with its hot option).
    void fileMeanwhile(const Json &order, Meanwhile meanwhile, Json sent)
    {
        switch (meanwhile) {
        case Meanwhile::Nothing:
            break;
        case Meanwhile::OtherLine: {
            Json bunCha = sent[0];
            bunCha["menu_code"] = "F103";
            bunCha["menu_name"] = "Bun cha";
            bunCha["pos_code"] = "09";
            bunCha["comments"] = Json::array();
            bunCha.erase("comment");
            fileOnTheServer(order, Json::array({bunCha}), "09");
            break;
        }
        case Meanwhile::LookAlikeWithoutOptions:
            sent[1]["nested_toppings"] = Json::array();
            fileOnTheServer(order, sent, "01");
            break;
        case Meanwhile::LookAlikeMinuteBefore: {
            const QTime at =
                QTime::fromString(QString::fromStdString(minuteOf(sent)), QStringLiteral("HHmm"));
            for (Json &line : sent)
                line["order_time"] = at.addSecs(-60).toString(QStringLiteral("HHmm")).toStdString();
            fileOnTheServer(order, sent, "01");
            break;
        }
        case Meanwhile::SameLinesFromTheOtherKind:
            for (Json &line : sent)
                line["order_by"] = m_otherKindOrderBy;
            fileOnTheServer(order, sent, "01");
            break;
        }
    }

    // The server's lines of `code` on the order: how many units in all, and how many lines of
    // it the lost send made or a look-alike of it did (ordered in `minute` under POS 01; for the
    // egg coffee, with its hot option).
    std::pair<qint64, int> onServer(const Json &order, const char *code, const std::string &minute)
    {
        qint64 units = 0;
        int ours = 0;
        for (const Json &line : serverOrder(order).value("items", Json::array())) {
            if (line.value("menu_code", "") != code)
                continue;
            units += line.value("quantity", qint64(0));
            bool hot = false;
            for (const Json &topping : line.value("toppings", Json::array()))
                hot = hot || topping.value("menu_code", "") == "OP_TEMP_HOT";
            if (line.value("order_time", std::string()).rfind(minute, 0) == 0 &&
                line.value("pos_code", "") == "01" && (std::string(code) != "D103" || hot))
                ++ours;
        }
        return {units, ours};
    }

    // The send's lines are on the server once, twice only when staff sent them again; a
    // look-alike of them filed meanwhile adds its own pho. One pho was sent before.
    void expectOnTheServer(const Json &order, const std::string &minute, Meanwhile meanwhile,
                           Settled settled)
    {
        const int copies = settled == Settled::AskedSendAgain ? 2 : 1;
        EXPECT_EQ(onServer(order, "D103", minute).second, copies) << serverOrder(order).dump();
        const bool lookAlike = meanwhile == Meanwhile::LookAlikeWithoutOptions ||
                               meanwhile == Meanwhile::LookAlikeMinuteBefore;
        EXPECT_EQ(onServer(order, "F102", minute).first, 1 + copies + (lookAlike ? 1 : 0))
            << serverOrder(order).dump();
    }

    StoreServer &server;
    FaultProxy proxy;

private:
    std::string m_otherKindOrderBy;
};

// The question's answers on either layout, found by their texts.
struct LostSendAnswers
{
    QPushButton *sendNothing = nullptr;
    QPushButton *sendAgain = nullptr;

    explicit LostSendAnswers(QDialog *question)
    {
        for (QPushButton *button : question->findChildren<QPushButton *>()) {
            if (button->text() == QLatin1String("Send nothing"))
                sendNothing = button;
            else if (button->text() == QLatin1String("Send again"))
                sendAgain = button;
        }
    }

    // The button Enter clicks now: the one holding the keyboard where it answers Enter, else the
    // dialog's default.
    static QPushButton *enterGives(QDialog *question)
    {
        auto *focused = qobject_cast<QPushButton *>(question->focusWidget());
        if (focused && focused->isVisible() && (focused->autoDefault() || focused->isDefault()))
            return focused;
        for (QPushButton *button : question->findChildren<QPushButton *>()) {
            if (button->isDefault() && button->isVisible())
                return button;
        }
        return nullptr;
    }

    // The answer a tap lands on where OK stands in the terminal's other questions: the right-hand
    // button of the row.
    static QWidget *whereOkIs(QDialog *question)
    {
        QPushButton *right = nullptr;
        QPoint rightCentre;
        for (QPushButton *button : question->findChildren<QPushButton *>()) {
            if (!button->isVisible())
                continue;
            const QPoint centre = button->mapTo(question, button->rect().center());
            if (!right || centre.x() > rightCentre.x()) {
                right = button;
                rightCentre = centre;
            }
        }
        return right ? question->childAt(rightCentre) : nullptr;
    }

    // The colour a button is filled with, beside its label.
    static QColor fillOf(QPushButton *button)
    {
        const QImage image = button->grab().toImage();
        return image.pixelColor(std::min(8, image.width() / 4), image.height() / 2);
    }

    // The default answer sends nothing: Enter gives it and it is drawn apart from the other.
    ::testing::AssertionResult defaultSendsNothing(QDialog *question) const
    {
        if (!sendNothing || !sendAgain)
            return ::testing::AssertionFailure() << "the two answers are not both shown";
        QPushButton *enter = enterGives(question);
        if (enter != sendNothing)
            return ::testing::AssertionFailure()
                   << "Enter gives \"" << (enter ? enter->text().toStdString() : "nothing") << "\"";
        if (fillOf(sendNothing) == fillOf(sendAgain))
            return ::testing::AssertionFailure() << "the two answers are drawn alike";
        return ::testing::AssertionSuccess();
    }
};

} // namespace brevane::test
