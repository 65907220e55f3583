#pragma once

#include "app/core/json_support.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace brevane {

// One of the three failures of a template element: an unknown element type, a placeholder
// without data, a column with nothing left to show. The element is skipped at the nearest
// column or at the document level; nothing is shown to the user.
class TemplateElementError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Any other fault of a template (a required key missing, a value of the wrong type, a value
// outside its list): the document cannot be built.
class TemplateFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

using TemplateWidgets = std::vector<std::unique_ptr<QWidget>>;

// An element of a print template: decoded from its JSON object, it renders into screen elements
// with the document's params (a JSON object of texts and lists of objects).
class RenderElement
{
public:
    enum class Type { Text, Image, Row, List, Column, Qr };
    enum class Align { Center, CenterLeft, CenterRight };

    virtual ~RenderElement() = default;

    // Decodes an element of any kind. A "type" outside the six kinds throws TemplateElementError
    // ("Type is not supported"); other faults throw TemplateFormatError.
    static std::unique_ptr<RenderElement> fromJson(const Json &element);
    // Decodes and renders one element (PrinterUtil.renderComponent).
    static TemplateWidgets renderComponent(const Json &element, const Json &params);

    virtual TemplateWidgets render(const Json &params) const = 0;
    virtual Json toJson() const;

    // Width of one column of the 40-column grid of the 550-dot paper.
    static double widthPerColumn() { return 550.0 / 40.0; }

    Type type = Type::Text;
    std::optional<int> width;
    QString fontValue = QStringLiteral("printer");
    double fontSize = 24;
    Align align = Align::Center;

protected:
    void readCommon(const Json &element);
    // The box width of "width" columns, when given.
    std::optional<int> boxWidth() const;
};

class TextRenderElement : public RenderElement
{
public:
    explicit TextRenderElement(const Json &element);
    TemplateWidgets render(const Json &params) const override;
    Json toJson() const override;
    // The value with its placeholders filled from params.
    QString getText(const Json &params) const;

    bool bold = false;
    QString value;
    QString textAlign = QStringLiteral("center");
};

class ImageRenderElement : public RenderElement
{
public:
    explicit ImageRenderElement(const Json &element);
    TemplateWidgets render(const Json &params) const override;
    Json toJson() const override;

    QString src;
};

class RowRenderElement : public RenderElement
{
public:
    explicit RowRenderElement(const Json &element);
    TemplateWidgets render(const Json &params) const override;
    Json toJson() const override;

    Json values;
};

class ColumnRenderElement : public RenderElement
{
public:
    explicit ColumnRenderElement(const Json &element);
    TemplateWidgets render(const Json &params) const override;
    Json toJson() const override;

    Json values;
};

class ListRenderElement : public RenderElement
{
public:
    explicit ListRenderElement(const Json &element);
    TemplateWidgets render(const Json &params) const override;
    Json toJson() const override;

    Json value;
    QString key;
};

class QRRenderElement : public RenderElement
{
public:
    explicit QRRenderElement(const Json &element);
    TemplateWidgets render(const Json &params) const override;
    Json toJson() const override;
    QString getText(const Json &params) const;

    QString value;
    double size = 200;
    double padding = 20;
};

// A document laid out from a template: each element in turn, skipping (and logging) the ones
// that fail with a TemplateElementError, stacked top to bottom, centred, on white. Throws
// TemplateFormatError when the template itself is faulty.
std::unique_ptr<QWidget> buildTemplateDocument(const QList<Json> &elements, const Json &params);

} // namespace brevane
