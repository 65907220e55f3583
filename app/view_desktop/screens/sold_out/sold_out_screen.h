#pragma once

#include "app/application/catalog/catalog_bloc.h"
#include "app/application/keyboard/keyboard_bloc.h"
#include "app/application/sold_out/sold_out_bloc.h"
#include "app/bloc/bloc.h"

#include <QWidget>

namespace brevane {

class CategoriesGroupWidget;
class ProductsGroupWidget;
class SoldOutActionGroup;
class SoldOutHeader;
class SoldOutInputGroup;
class SoldOutKeyboardGroup;
class SoldOutListWidget;

// The restock list of the store ("/sold-out"): products picked from the catalog on the left get
// a remaining quantity for today or every day in the column on the right; nothing reaches the
// server until "action.set". It owns a catalog holder, the keypad's holder and the restock
// holder.
class SoldOutScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SoldOutScreen(QWidget *parent = nullptr);
    ~SoldOutScreen() override;

    CatalogBloc *catalogBloc() const { return m_catalog.get(); }
    KeyboardBloc *keyboardBloc() const { return m_keyboard.get(); }
    SoldOutBloc *soldOutBloc() const { return m_soldOut.get(); }
    // The catalog side: the products panel above the categories panel.
    ProductsGroupWidget *products() const { return m_products; }
    CategoriesGroupWidget *categories() const { return m_categories; }
    SoldOutHeader *header() const { return m_header; }
    SoldOutListWidget *list() const { return m_list; }
    SoldOutInputGroup *inputGroup() const { return m_input; }
    SoldOutActionGroup *actionGroup() const { return m_actions; }
    SoldOutKeyboardGroup *keyboardGroup() const { return m_keys; }

    // Whether an entry can be edited: one is being edited, or a row is selected.
    static bool isEditable(const SoldOutBloc &bloc);

    static constexpr int kRightColumnWidth = 400;

private:
    void onCatalogState();
    void onSoldOutState();

    // Declared so that they close in the order catalog, keypad, restock list.
    BlocPtr<SoldOutBloc> m_soldOut;
    BlocPtr<KeyboardBloc> m_keyboard;
    BlocPtr<CatalogBloc> m_catalog;
    bool m_listRequested = false;
    ProductsGroupWidget *m_products = nullptr;
    CategoriesGroupWidget *m_categories = nullptr;
    SoldOutHeader *m_header = nullptr;
    SoldOutListWidget *m_list = nullptr;
    SoldOutInputGroup *m_input = nullptr;
    SoldOutActionGroup *m_actions = nullptr;
    SoldOutKeyboardGroup *m_keys = nullptr;
};

} // namespace brevane
