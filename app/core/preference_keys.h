/*
 * Defines the texts under which preferences are stored, so that readers and writers share one
 * spelling. Being inline, each constant is a single object across all files that include this
 * header.
 */
#pragma once

#include <QString>

// The keys of the preference store. USER_TOKEN is routed to the credential store, never to the
// plain preferences.
namespace brevane::PreferenceKeys {
// These strings are built during static initialisation, so the initialiser of a global in another
// source file must not rely on them.
inline const QString HOST = QStringLiteral("HOST");
inline const QString POSNO = QStringLiteral("POSNO");
inline const QString STORE_NO = QStringLiteral("STORE_NO");
inline const QString BRAND_NO = QStringLiteral("BRAND_NO");
inline const QString MAIN_CURRENCY = QStringLiteral("MAIN_CURRENCY");
inline const QString MOBILE_POS_ID = QStringLiteral("MOBILE_POS_ID");
inline const QString PRINTER_TYPE = QStringLiteral("PRINTER_TYPE");
inline const QString PRINTER_INFORMATION = QStringLiteral("PRINTER_INFORMATION");
// The lower-case "s" at the end is part of the stored key. Changing the text of a key leaves
// values saved under the old one out of reach.
inline const QString NUMBER_COPIES_OF_RECEIPTs = QStringLiteral("NUMBER_COPIES_OF_RECEIPTs");
inline const QString SPLIT_BILL = QStringLiteral("SPLIT_BILL");
inline const QString SUB_LANGUAGE = QStringLiteral("SUB_LANGUAGE");
inline const QString LANGUAGE_APPLY = QStringLiteral("LANGUAGE_APPLY");
inline const QString PRINT_PROMOTION = QStringLiteral("PRINT_PROMOTION");
inline const QString PROMOTION_TEMPLATE_ID = QStringLiteral("PROMOTION_TEMPLATE_ID");
inline const QString IS_USE_TEMPLATE = QStringLiteral("IS_USE_TEMPLATE");
inline const QString USER_LOGIN = QStringLiteral("USER_LOGIN");
inline const QString LIMIT_TIME = QStringLiteral("LIMIT_TIME");
inline const QString CHANGE_TABLE = QStringLiteral("CHANGE_TABLE");
inline const QString USER_TOKEN = QStringLiteral("USER_TOKEN");
} // namespace brevane::PreferenceKeys
