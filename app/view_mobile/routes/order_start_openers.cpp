/*
 * Opens the order-start pages through replaceable functions kept in function-local statics. A
 * setter overwrites the stored function; the matching open function calls it when it holds a
 * target and otherwise pushes a named placeholder page.
 */
#include "app/view_mobile/routes/order_start_openers.h"

#include "app/view_mobile/shell/placeholder_screen.h"

namespace brevane::mobile {

namespace {

// The static is built on the first call, so a setter that runs during another source file's static
// initialisation still finds a constructed opener, whatever the initialisation order.
CreateOrderScreenOpener &createOrderOpener()
{
    static CreateOrderScreenOpener opener;
    return opener;
}

QrCodeScannerOpener &scannerOpener()
{
    static QrCodeScannerOpener opener;
    return opener;
}

} // namespace

QWidget *openCreateOrderScreen(Navigator &navigator, const std::optional<Reservation> &reservation,
                               Navigator::ResultCallback onClosed)
{
    if (const CreateOrderScreenOpener &opener = createOrderOpener())
        return opener(navigator, reservation, std::move(onClosed));
    return pushPlaceholder(navigator, QStringLiteral("CreateOrderScreen"), std::move(onClosed));
}

QWidget *openQrCodeScanner(Navigator &navigator, Navigator::ResultCallback onClosed)
{
    if (const QrCodeScannerOpener &opener = scannerOpener())
        return opener(navigator, std::move(onClosed));
    return pushPlaceholder(navigator, QStringLiteral("ScanQrCode"), std::move(onClosed));
}

void setCreateOrderScreenOpener(CreateOrderScreenOpener opener)
{
    createOrderOpener() = std::move(opener);
}

void setQrCodeScannerOpener(QrCodeScannerOpener opener)
{
    scannerOpener() = std::move(opener);
}

} // namespace brevane::mobile
