/*
 * Takes print templates from JSON text to widgets and checks what comes out, without a printer. A
 * template goes either to PrinterUtil::renderComponent, which handles one element and lets its
 * errors out, or to buildTemplateDocument, which takes the whole list, leaves out an element that
 * fails with TemplateElementError and lets a TemplateFormatError end the build. The widget trees
 * are flattened to their texts by textsOf, so expectations can be plain string lists. The last two
 * tests go on to DocumentRenderer, to check pixel positions and to read a drawn QR code back with
 * ZXing.
 */
#include "app/printing/document_renderer.h"
#include "app/printing/print_image.h"
#include "app/printing/printer_util.h"
#include "app/printing/qr_code_widget.h"
#include "app/printing/render_element.h"
#include "app/ui_kit/text_element.h"

#include <QApplication>
#include <QLayout>

#include <ZXing/ReadBarcode.h>

#include <gtest/gtest.h>

using namespace brevane;

namespace {

Json parse(const char *text)
{
    return Json::parse(text);
}

// Every text drawn by the widgets, in layout order.
QStringList textsOf(const QWidget *widget)
{
    QStringList out;
    if (const auto *text = qobject_cast<const TextElement *>(widget))
        out << text->text();
    // Only direct children are asked for because the recursion goes down itself; a recursive
    // search here would report a nested text once for each level above it.
    for (const QWidget *child : widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        out << textsOf(child);
    return out;
}

QStringList textsOf(const TemplateWidgets &widgets)
{
    QStringList out;
    for (const auto &w : widgets)
        out << textsOf(w.get());
    return out;
}

QStringList documentTexts(const char *templateText, const char *params)
{
    // The builder takes a list of elements, not a JSON array, so the array is copied over in its
    // own order.
    QList<Json> elements;
    for (const Json &e : parse(templateText))
        elements.push_back(e);
    const auto document = buildTemplateDocument(elements, parse(params));
    // The strings are copied out, so the document may be destroyed on return.
    return textsOf(document.get());
}

} // namespace

TEST(PrintTemplate, PlaceholdersAreFilledFromTheParams)
{
    const Json total = parse(R"({"type": "text", "value": "{{:total}} yen"})");
    EXPECT_EQ(textsOf(PrinterUtil::renderComponent(total, parse(R"({"total": "1,000"})"))),
              QStringList{QStringLiteral("1,000 yen")});
    // An empty string, a null and an absent key all count as missing data and give the same error.
    for (const char *params : {R"({"total": ""})", R"({"total": null})", "{}"}) {
        try {
            PrinterUtil::renderComponent(total, parse(params));
            // Reached only when nothing was thrown; the params tell which of the three cases it
            // was.
            ADD_FAILURE() << params;
        } catch (const TemplateElementError &e) {
            EXPECT_STREQ(e.what(), "Can not find data for the key: total while printing");
        }
    }
    // A text without placeholders needs no params; replacement texts are not scanned again.
    EXPECT_EQ(textsOf(PrinterUtil::renderComponent(
                  parse(R"({"type": "text", "value": "Thanks {{ }}"})"), Json::object())),
              QStringList{QStringLiteral("Thanks {{ }}")});
    // The value of a looks like a placeholder for b. Filling one key after the other would give
    // "2-2"; a single pass over the template gives "{{:b}}-2".
    const Json two = parse(R"({"type": "text", "value": "{{:a}}-{{:b}}"})");
    EXPECT_EQ(textsOf(PrinterUtil::renderComponent(two, parse(R"({"a": "{{:b}}", "b": "2"})"))),
              QStringList{QStringLiteral("{{:b}}-2")});
    // One filled placeholder is not enough: without b the element throws and no half-filled text
    // comes out.
    EXPECT_THROW(PrinterUtil::renderComponent(two, parse(R"({"a": "1"})")), TemplateElementError);
}

TEST(PrintTemplate, ElementFailuresSkipOnlyTheirElement)
{
    // An unknown type and a text without data are skipped; a missing list prints nothing; the
    // rest of the document prints.
    EXPECT_EQ(documentTexts(R"([
        {"type": "text", "value": "Head"},
        {"type": "barcode", "value": "x"},
        {"type": "text", "value": "{{:missing}}"},
        {"type": "list", "key": "items", "value": {"type": "text", "value": "{{:name}}"}},
        {"type": "text", "value": "Tail"}])",
                            "{}"),
              (QStringList{QStringLiteral("Head"), QStringLiteral("Tail")}));

    // A list draws its value once per item, with the item as the whole params.
    EXPECT_EQ(
        documentTexts(
            R"([
        {"type": "list", "key": "items", "value": {"type": "text", "value": "{{:name}} {{:shop}}"}},
        {"type": "text", "value": "{{:shop}}"}])",
            R"({"shop": "Brevane", "items": [{"name": "Tea", "shop": "A"}, {"name": "Cake", "shop": "B"}]})"),
        (QStringList{QStringLiteral("Tea A"), QStringLiteral("Cake B"),
                     QStringLiteral("Brevane")}));

    // A row with one missing key is skipped whole; a column keeps its good children.
    EXPECT_EQ(documentTexts(R"([
        {"type": "row", "values": [{"type": "text", "value": "Label"}, {"type": "text", "value": "{{:amount}}"}]},
        {"type": "column", "values": [{"type": "text", "value": "{{:a}}"}, {"type": "text", "value": "Kept"}]}])",
                            "{}"),
              QStringList{QStringLiteral("Kept")});

    // A column whose children all fail is itself skipped.
    const Json column = parse(R"({"type": "column", "values": [
        {"type": "text", "value": "{{:a}}"}, {"type": "text", "value": "{{:b}}"}, {"type": "qr", "value": "{{:c}}"}]})");
    // The column swallows the errors of its children, so the caller gets one general message and
    // none of the missing keys.
    try {
        PrinterUtil::renderComponent(column, Json::object());
        ADD_FAILURE();
    } catch (const TemplateElementError &e) {
        EXPECT_STREQ(e.what(), "No elements to render");
    }
    // The unknown type is an element error, not a format error, which is why a document can skip
    // it and go on.
    try {
        PrinterUtil::renderComponent(parse(R"({"type": "barcode"})"), Json::object());
        ADD_FAILURE();
    } catch (const TemplateElementError &e) {
        EXPECT_STREQ(e.what(), "Type is not supported");
    }
}

TEST(PrintTemplate, FaultyTemplatesFailTheDocument)
{
    // Each pair is a template and its params. They cover a required key left out, a word outside
    // the allowed set, a wrong JSON type and params of the wrong type. Compare the near misses
    // that are accepted elsewhere: a null param is missing data, but the number 5 for a text is a
    // fault; an absent list prints nothing, but a string in its place is a fault.
    const char *faults[][2] = {
        {R"({"type": "text"})", "{}"},
        {R"({"type": "image"})", "{}"},
        {R"({"type": "row"})", "{}"},
        {R"({"type": "list", "value": {"type": "text", "value": "x"}})", "{}"},
        {R"({"type": "list", "key": "k"})", "{}"},
        {R"({"type": "text", "value": "x", "align": "middle"})", "{}"},
        {R"({"type": "text", "value": "x", "text_align": "top"})", "{}"},
        {R"({"type": "text", "value": "x", "bold": "yes"})", "{}"},
        {R"({"type": "text", "value": "x", "width": 2.5})", "{}"},
        {R"({"type": "text", "value": "{{:n}}"})", R"({"n": 5})"},
        {R"({"type": "list", "key": "k", "value": {"type": "text", "value": "x"}})",
         R"({"k": "text"})"},
        {R"({"type": "list", "key": "k", "value": {"type": "text", "value": "x"}})",
         R"({"k": [1]})"},
    };
    for (const auto &fault : faults) {
        QList<Json> elements{parse(fault[0])};
        // The error has to leave the whole build; were it caught per element like a
        // TemplateElementError, the document would come back without the element.
        EXPECT_THROW(buildTemplateDocument(elements, parse(fault[1])), TemplateFormatError)
            << fault[0];
    }
}

TEST(PrintTemplate, SerialisedFormFillsTheDefaults)
{
    const auto text =
        RenderElement::fromJson(parse(R"({"type": "text", "value": "Hi", "width": 20})"));
    // Comparing the dumped string also fixes the key order and the number forms: the width stays
    // the integer 20, while the font size is written as 24.0.
    EXPECT_EQ(
        text->toJson().dump(),
        R"({"type":"text","width":20,"font_value":"printer","font_size":24.0,"align":"center","bold":false,"value":"Hi","text_align":"center"})");
    const auto qr = RenderElement::fromJson(parse(R"({"type": "qr", "value": "x"})"));
    // A width that was not given is written as null, not left out.
    EXPECT_EQ(
        qr->toJson().dump(),
        R"({"type":"qr","width":null,"font_value":"printer","font_size":24.0,"align":"center","value":"x","size":200.0,"padding":20.0})");
}

TEST(PrintTemplate, WidthsAndPlacement)
{
    QList<Json> elements{
        parse(R"({"type": "text", "value": "Half", "width": 20})"),
        parse(R"({"type": "text", "value": "Right", "width": 40, "align": "centerRight"})"),
        parse(R"({"type": "image", "src": "images/printerlogo.bmp", "align": "centerRight"})"),
        parse(R"({"type": "image", "src": "images/printerlogo.bmp", "align": "centerLeft"})"),
    };
    // The renderer takes over the document and must stay in scope, since the searches below look
    // for its live widgets.
    DocumentRenderer renderer(buildTemplateDocument(elements, Json::object()));
    ASSERT_EQ(renderer.size().width(), 550);
    QWidget *box = nullptr;
    // allWidgets covers the whole process, so the box is recognised by its text, which must stay
    // unique among the live widgets.
    for (QWidget *w : QApplication::allWidgets()) {
        if (auto *t = qobject_cast<TextElement *>(w); t && t->text() == QStringLiteral("Half"))
            box = t;
    }
    ASSERT_NE(box, nullptr);
    // A width of 20 takes half of the 550 pixels: 275.
    EXPECT_EQ(box->width(), 275);
    // The space left is 550 - 275 = 275; half of it is 137.5, which lands on pixel 137.
    EXPECT_EQ(box->mapTo(box->window(), QPoint(0, 0)).x(), 137); // centred

    TextElement *right = nullptr;
    for (QWidget *w : QApplication::allWidgets()) {
        if (auto *t = qobject_cast<TextElement *>(w); t && t->text() == QStringLiteral("Right"))
            right = t;
    }
    ASSERT_NE(right, nullptr);
    // Maps the right edge instead of the left one, so the check holds whatever width the box has.
    EXPECT_EQ(right->mapTo(right->window(), QPoint(right->width(), 0)).x(), 550);

    // The pictures sit at the right and at the left edge of the width offered.
    QList<int> edges;
    for (QWidget *w : QApplication::allWidgets()) {
        // The window comparison keeps out pictures that belong to another document.
        if (dynamic_cast<PrintImage *>(w) && w->window() == right->window()) {
            const int left = w->mapTo(w->window(), QPoint(0, 0)).x();
            // A picture at the left edge is noted as 0, any other by its right edge. A centred one
            // would give neither 0 nor 550 and fail the comparison.
            edges << (left == 0 ? 0 : left + w->width());
        }
    }
    // allWidgets promises no order, so the edges are sorted before they are compared.
    std::sort(edges.begin(), edges.end());
    EXPECT_EQ(edges, (QList<int>{0, 550}));
}

TEST(PrintTemplate, QrCodeDecodesToItsText)
{
    const Json qr = parse(
        R"({"type": "qr", "value": "https://pay.example/{{:code}}", "size": 240, "padding": 10})");
    auto widgets = PrinterUtil::renderComponent(qr, parse(R"({"code": "A1B2-0042"})"));
    ASSERT_EQ(widgets.size(), 1u);
    // The padding goes on both sides: 240 + 2 * 10 = 260. This has to be read before the widget is
    // moved into the renderer.
    EXPECT_EQ(widgets.front()->size(), QSize(260, 260));
    DocumentRenderer renderer(std::move(widgets.front()));
    const QImage gray = renderer.image().convertToFormat(QImage::Format_Grayscale8);
    // The view only points into the pixels of gray, which must outlive the decoding. Qt may pad
    // the rows, so the real row length is passed along with the width.
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(),
                                ZXing::ImageFormat::Lum, int(gray.bytesPerLine()));
    const ZXing::Result result =
        ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    ASSERT_TRUE(result.isValid());
    EXPECT_EQ(result.text(), L"https://pay.example/A1B2-0042");
}
