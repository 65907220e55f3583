/*
 * Turns the JSON elements of a print template into Qt widgets. fromJson() chooses a class by the
 * element's type, its constructor checks the keys, and render() fills in the print values; rows,
 * columns and lists go back through renderComponent() for their children. Two exceptions steer the
 * result: TemplateElementError, for missing print data or an unknown type, makes a column or the
 * document skip that child, while TemplateFormatError reports a malformed template or print value.
 * Widgets travel as unique pointers until a layout's parent takes them over.
 */
#include "app/printing/render_element.h"
#include "app/printing/printing_log.h"

#include "app/printing/print_image.h"
#include "app/printing/printer_util.h"
#include "app/printing/qr_code_widget.h"
#include "app/ui_kit/text_element.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QImage>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>

namespace brevane {

namespace {

// Both tables are indexed by enum value, so their order must follow RenderElement::Type and Align.
// A new enumerator needs its name at the same position.
const char *const kTypeNames[] = {"text", "image", "row", "list", "column", "qr"};
const char *const kAlignNames[] = {"center", "centerLeft", "centerRight"};

[[noreturn]] void formatError(const std::string &what)
{
    throw TemplateFormatError(what);
}

// Tests presence only: a null value passes and is left to the caller's type check. The reference
// points into `element` and is valid only as long as that lives.
const Json &required(const Json &element, const char *key)
{
    const Json *v = json::find(element, key);
    if (!v)
        formatError(std::string("template element without \"") + key + "\"");
    return *v;
}

QString requiredText(const Json &element, const char *key)
{
    const Json &v = required(element, key);
    if (!v.is_string())
        formatError(std::string("template key \"") + key + "\" must be a text");
    return json::toQString(v);
}

// Returns a copy, so the row or column keeps its children after the source JSON is gone. The
// children are only known to be objects here; their own keys are checked when they are drawn.
Json requiredList(const Json &element, const char *key)
{
    const Json &v = required(element, key);
    if (!v.is_array())
        formatError(std::string("template key \"") + key + "\" must be a list");
    for (const Json &child : v) {
        if (!child.is_object())
            formatError(std::string("template key \"") + key + "\" must hold element objects");
    }
    return v;
}

// Null counts as absent; whole and fractional numbers are both accepted.
double optionalNumber(const Json &element, const char *key, double fallback)
{
    const Json *v = json::find(element, key);
    if (!v || v->is_null())
        return fallback;
    if (!v->is_number())
        formatError(std::string("template key \"") + key + "\" must be a number");
    return v->get<double>();
}

// Fills "{{:key}}" placeholders; each needs a non-empty text in params.
QString fillPlaceholders(const QString &value, const Json &params)
{
    // Names are limited to ASCII letters, digits and underscores. Something like "{{: total}}",
    // with a space, does not match and is printed as it stands.
    static const QRegularExpression placeholder(QStringLiteral("\\{\\{:([A-Za-z0-9_]+)\\}\\}"));
    QString out;
    qsizetype last = 0;
    auto it = placeholder.globalMatch(value);
    if (!it.hasNext())
        return value;
    // With code "A7", "No {{:code}}!" matches from 3 to 12: "No " is copied, then "A7", and the
    // tail from 12 adds "!". Inserted values are not searched for placeholders again.
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QString key = match.captured(1);
        const Json *entry = json::find(params, key.toUtf8().constData());
        // Missing data drops the element, not just the placeholder: in a column, "Tel: {{:phone}}"
        // disappears as a whole when there is no phone, instead of printing a bare label.
        if (!entry || entry->is_null() ||
            (entry->is_string() && entry->get_ref<const std::string &>().empty()))
            throw TemplateElementError("Can not find data for the key: " + key.toStdString() +
                                       " while printing");
        // Numbers are not converted; the caller has to format amounts as text beforehand.
        if (!entry->is_string())
            formatError("the print value \"" + key.toStdString() + "\" must be a text");
        out += value.mid(last, match.capturedStart() - last);
        out += json::toQString(*entry);
        last = match.capturedEnd();
    }
    out += value.mid(last);
    return out;
}

// Whether a text value prints a line's name or translated name (the "name" and "translate"
// values of the item lists): those are cut on paper as the built-in item rows cut them.
bool printsName(const QString &value)
{
    return value.contains(QLatin1String("{{:name}}")) ||
           value.contains(QLatin1String("{{:translate}}"));
}

// Justified text is set to the left. Whatever is not named here, "center" included, is centred.
Qt::Alignment textAlignment(const QString &name)
{
    if (name == QLatin1String("left") || name == QLatin1String("start") ||
        name == QLatin1String("justify"))
        return Qt::AlignLeft;
    if (name == QLatin1String("right") || name == QLatin1String("end"))
        return Qt::AlignRight;
    return Qt::AlignHCenter;
}

// A box of a fixed width (or, without one, of the width offered) holding `content` at its left or
// right edge, vertically centred.
std::unique_ptr<QWidget> edgeBox(std::unique_ptr<QWidget> content, bool right,
                                 std::optional<int> width)
{
    auto box = std::make_unique<QWidget>();
    auto *layout = new QHBoxLayout(box.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch goes on the side away from the content and takes up the spare width, which
    // pushes the content to its edge.
    if (right)
        layout->addStretch(1);
    // addWidget() makes `box` the parent and thereby the owner, which is why the unique pointer is
    // released here.
    layout->addWidget(content.release(), 0,
                      Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft));
    if (!right)
        layout->addStretch(1);
    // The Expanding policy is a signal as well as a size: addCentred() and the row's render() look
    // at its expand flag to decide who gets the spare width.
    if (width)
        box->setFixedWidth(*width);
    else
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return box;
}

// Built with push_back because a unique pointer cannot be moved out of an initializer list.
TemplateWidgets single(std::unique_ptr<QWidget> widget)
{
    TemplateWidgets out;
    out.push_back(std::move(widget));
    return out;
}

// Adds a child to a column, centred: a child that wants the whole width gets it.
void addCentred(QVBoxLayout *layout, QWidget *child)
{
    // A widget added with a horizontal alignment is held to its size hint, so an expanding child
    // has to be added without one.
    if (child->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag)
        layout->addWidget(child);
    else
        layout->addWidget(child, 0, Qt::AlignHCenter);
}

std::unique_ptr<QWidget> columnOf(TemplateWidgets children)
{
    auto column = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(column.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (auto &child : children)
        addCentred(layout, child.release());
    // Lets a column nested in another column take the full width through addCentred().
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return column;
}

} // namespace

// Each element constructor calls this for the keys shared by all types. A key that is absent or
// null leaves its member at the default.
void RenderElement::readCommon(const Json &element)
{
    const Json *w = json::find(element, "width");
    if (w && !w->is_null()) {
        if (!w->is_number_integer())
            formatError("template key \"width\" must be a whole number");
        width = int(w->get<std::int64_t>());
    }
    const Json *font = json::find(element, "font_value");
    if (font && !font->is_null()) {
        if (!font->is_string())
            formatError("template key \"font_value\" must be a text");
        fontValue = json::toQString(*font);
    }
    fontSize = optionalNumber(element, "font_size", 24);
    const Json *a = json::find(element, "align");
    if (a && !a->is_null()) {
        if (!a->is_string())
            formatError("template key \"align\" must be a text");
        const std::string name = a->get<std::string>();
        // `name` is a std::string, so the comparison with the table is by text and not by pointer.
        // "centerRight" is found at index 2, which becomes the enum value.
        const auto found = std::find(std::begin(kAlignNames), std::end(kAlignNames), name);
        if (found == std::end(kAlignNames))
            formatError("template align \"" + name + "\" is not center, centerLeft or centerRight");
        align = Align(found - std::begin(kAlignNames));
    }
}

// Template widths count columns, not pixels. Rounding happens once, after the multiplication, so a
// fractional column width is not rounded for each column.
std::optional<int> RenderElement::boxWidth() const
{
    if (!width)
        return std::nullopt;
    return int(std::lround(*width * widthPerColumn()));
}

// The subclasses start from this object and add their own keys. An unset width is written as null,
// which readCommon() reads as unset again.
Json RenderElement::toJson() const
{
    Json out = Json::object();
    out["type"] = kTypeNames[int(type)];
    out["width"] = width ? Json(*width) : Json(nullptr);
    out["font_value"] = json::str(fontValue);
    out["font_size"] = fontSize;
    out["align"] = kAlignNames[int(align)];
    return out;
}

std::unique_ptr<RenderElement> RenderElement::fromJson(const Json &element)
{
    if (!element.is_object())
        formatError("a template element must be an object");
    const Json *type = json::find(element, "type");
    if (!type)
        formatError("template element without \"type\"");
    if (!type->is_string())
        formatError("template key \"type\" must be a text");
    const std::string name = type->get<std::string>();
    if (name == "text")
        return std::make_unique<TextRenderElement>(element);
    if (name == "image")
        return std::make_unique<ImageRenderElement>(element);
    if (name == "row")
        return std::make_unique<RowRenderElement>(element);
    if (name == "list")
        return std::make_unique<ListRenderElement>(element);
    if (name == "column")
        return std::make_unique<ColumnRenderElement>(element);
    if (name == "qr")
        return std::make_unique<QRRenderElement>(element);
    // An unknown type is a TemplateElementError, unlike a missing one, so a column or the document
    // leaves out that element and still prints the rest.
    throw TemplateElementError("Type is not supported");
}

// The element object lives only for this call, so the widgets that render() returns must not refer
// back to it.
TemplateWidgets RenderElement::renderComponent(const Json &element, const Json &params)
{
    return fromJson(element)->render(params);
}

// Text.

TextRenderElement::TextRenderElement(const Json &element)
{
    type = Type::Text;
    readCommon(element);
    value = requiredText(element, "value");
    const Json *b = json::find(element, "bold");
    if (b && !b->is_null()) {
        if (!b->is_boolean())
            formatError("template key \"bold\" must be true or false");
        bold = b->get<bool>();
    }
    const Json *t = json::find(element, "text_align");
    if (t && !t->is_null()) {
        if (!t->is_string())
            formatError("template key \"text_align\" must be a text");
        textAlign = json::toQString(*t);
        static const QStringList names{QStringLiteral("left"),   QStringLiteral("right"),
                                       QStringLiteral("center"), QStringLiteral("justify"),
                                       QStringLiteral("start"),  QStringLiteral("end")};
        // Checked here because textAlignment() would quietly centre a misspelt name.
        if (!names.contains(textAlign))
            formatError("template text_align \"" + textAlign.toStdString() + "\" is not known");
    }
}

QString TextRenderElement::getText(const Json &params) const
{
    return fillPlaceholders(value, params);
}

TemplateWidgets TextRenderElement::render(const Json &params) const
{
    // getText() runs first and throws when data is missing, so a text that cannot be filled never
    // yields a widget.
    auto text = std::make_unique<TextElement>(getText(params));
    QFont font(fontValue);
    // QFont does not accept a pixel size of 0 or less; a font_size of 0.4 rounds to 0 and is
    // raised to 1.
    font.setPixelSize(std::max(1, int(std::lround(fontSize))));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    text->setTextFont(font);
    text->setColor(Qt::black);
    text->setTextAlignment(textAlignment(textAlign));
    text->setMaxLines(0);
    // Looks at the template's `value`, not the filled text, in which the placeholders have already
    // been replaced.
    if (printsName(value))
        PrinterUtil::cutAsName(*text);
    // A centred text is returned bare: with a width it is fixed to it, without one it stays at
    // most as wide as its content, so the column can centre it.
    if (align == Align::Center) {
        if (const auto w = boxWidth())
            text->setFixedWidth(*w);
        else
            text->setSizePolicy(QSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred));
        return single(std::move(text));
    }
    // For the edge alignments the width belongs to the box and not to the text. The text keeps to
    // its own size, which leaves the box room to push it aside.
    text->setSizePolicy(QSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred));
    return single(edgeBox(std::move(text), align == Align::CenterRight, boxWidth()));
}

Json TextRenderElement::toJson() const
{
    Json out = RenderElement::toJson();
    out["bold"] = bold;
    out["value"] = json::str(value);
    out["text_align"] = json::str(textAlign);
    return out;
}

// Image.

ImageRenderElement::ImageRenderElement(const Json &element)
{
    type = Type::Image;
    readCommon(element);
    src = requiredText(element, "src");
}

TemplateWidgets ImageRenderElement::render(const Json &) const
{
    QString path = src;
    // "assets/logo.png" and "/assets/logo.png" both become ":/assets/logo.png", so pictures come
    // from the program's resources and not from the disk.
    if (!path.startsWith(QLatin1String(":/")))
        path = QStringLiteral(":/") + (path.startsWith(QLatin1Char('/')) ? path.mid(1) : path);
    const QImage image(path);
    // A missing picture is logged and not thrown, so the elements around it, even in the same row,
    // still print.
    if (image.isNull())
        qCWarning(lcPrinting).noquote() << "printing: no picture at" << src;
    auto picture = std::make_unique<PrintImage>(image);
    if (align == Align::Center)
        return single(std::move(picture));
    // Without a width the box expands, so the picture sits at the edge of the space offered.
    return single(edgeBox(std::move(picture), align == Align::CenterRight, std::nullopt));
}

Json ImageRenderElement::toJson() const
{
    Json out = RenderElement::toJson();
    out["src"] = json::str(src);
    return out;
}

// Row.

RowRenderElement::RowRenderElement(const Json &element)
{
    type = Type::Row;
    readCommon(element);
    values = requiredList(element, "values");
}

TemplateWidgets RowRenderElement::render(const Json &params) const
{
    // A failing child fails the whole row.
    TemplateWidgets children;
    // A list among the children can add several widgets, which then stand side by side like any
    // others.
    for (const Json &child : values) {
        for (auto &widget : renderComponent(child, params))
            children.push_back(std::move(widget));
    }
    auto row = std::make_unique<QWidget>();
    auto *layout = new QHBoxLayout(row.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bool expands = false;
    for (auto &child : children) {
        // Has to be read before release() on the next line, after which `child` is null.
        expands = expands || (child->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag);
        layout->addWidget(child.release(), 0, Qt::AlignTop);
    }
    // Packs the children to the left when none expands. Beside an expanding child this stretch
    // would claim the spare width, since the children have a stretch factor of 0.
    if (!expands)
        layout->addStretch(1);
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return single(std::move(row));
}

Json RowRenderElement::toJson() const
{
    Json out = RenderElement::toJson();
    out["values"] = values;
    return out;
}

// Column.

ColumnRenderElement::ColumnRenderElement(const Json &element)
{
    type = Type::Column;
    readCommon(element);
    values = requiredList(element, "values");
}

TemplateWidgets ColumnRenderElement::render(const Json &params) const
{
    TemplateWidgets children;
    for (const Json &child : values) {
        try {
            // renderComponent() finishes before the first push, so a child that fails adds nothing
            // rather than half of its widgets.
            for (auto &widget : renderComponent(child, params))
                children.push_back(std::move(widget));
        } catch (const TemplateElementError &e) {
            qCInfo(lcPrinting).noquote() << "Exception " << e.what() << "StackTrace ";
        }
    }
    // Reached when all children failed, but also when there were none or the only ones were lists
    // without items. Throwing lets the enclosing column or document drop this one too, instead of
    // adding an empty box.
    if (children.empty())
        throw TemplateElementError("No elements to render");
    return single(columnOf(std::move(children)));
}

Json ColumnRenderElement::toJson() const
{
    Json out = RenderElement::toJson();
    out["values"] = values;
    return out;
}

// List.

ListRenderElement::ListRenderElement(const Json &element)
{
    type = Type::List;
    readCommon(element);
    key = requiredText(element, "key");
    // Kept as JSON and built anew for each item at drawing time, so a fault inside this element
    // shows only once there is an item to draw.
    value = required(element, "value");
    if (!value.is_object())
        formatError("template key \"value\" of a list must be an element object");
}

TemplateWidgets ListRenderElement::render(const Json &params) const
{
    // For key "items" and a value printing "{{:name}}", the items [{"name":"Tea"},{"name":"Milk"}]
    // give two widgets. They are returned loose, so the parent decides: a column stacks them, a
    // row sets them side by side.
    TemplateWidgets out;
    const Json *items = json::find(params, key.toUtf8().constData());
    // A list without data is no error and gives no widgets, whereas a text with missing data
    // throws.
    if (!items || items->is_null())
        return out;
    if (!items->is_array())
        formatError("the print value \"" + key.toStdString() + "\" must be a list of objects");
    // Keys outside the item cannot be reached from within it: "{{:total}}" fails unless the item
    // itself has a total.
    for (const Json &item : *items) {
        if (!item.is_object())
            formatError("the print value \"" + key.toStdString() + "\" must be a list of objects");
        // Each item is the whole params of its drawing; a failing item fails the list.
        for (auto &widget : renderComponent(value, item))
            out.push_back(std::move(widget));
    }
    return out;
}

Json ListRenderElement::toJson() const
{
    Json out = RenderElement::toJson();
    out["value"] = value;
    out["key"] = json::str(key);
    return out;
}

// QR code.

QRRenderElement::QRRenderElement(const Json &element)
{
    type = Type::Qr;
    readCommon(element);
    value = requiredText(element, "value");
    // With both defaults the widget is 200 + 2 * 20 = 240 pixels wide and high.
    size = optionalNumber(element, "size", 200);
    padding = optionalNumber(element, "padding", 20);
}

QString QRRenderElement::getText(const Json &params) const
{
    return fillPlaceholders(value, params);
}

TemplateWidgets QRRenderElement::render(const Json &params) const
{
    // Missing data throws from getText() before a widget exists. A text that cannot be encoded
    // does not throw: it leaves a blank area of the same size.
    return single(std::make_unique<QrCodeWidget>(getText(params), int(std::lround(size)),
                                                 int(std::lround(padding))));
}

Json QRRenderElement::toJson() const
{
    Json out = RenderElement::toJson();
    out["value"] = json::str(value);
    out["size"] = size;
    out["padding"] = padding;
    return out;
}

// Elements fail one by one, as in a column, but a document left with no elements is still
// returned, as an empty white widget. The caller owns the result, and with it the widgets inside.
std::unique_ptr<QWidget> buildTemplateDocument(const QList<Json> &elements, const Json &params)
{
    TemplateWidgets widgets;
    for (const Json &element : elements) {
        try {
            for (auto &widget : RenderElement::renderComponent(element, params))
                widgets.push_back(std::move(widget));
        } catch (const TemplateElementError &e) {
            qCInfo(lcPrinting).noquote() << "Exception " << e.what();
        }
    }
    auto document = columnOf(std::move(widgets));
    // Both the fill flag and the Window colour are needed for a white page. QrCodeWidget paints
    // only its dark modules, so its light ones show this ground.
    document->setAutoFillBackground(true);
    QPalette palette = document->palette();
    palette.setColor(QPalette::Window, Qt::white);
    document->setPalette(palette);
    return document;
}

} // namespace brevane
