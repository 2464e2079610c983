#include "ProductItem.h"

void ProductItem::release(ProductItem* item)
{
    if (item && item->m_nRef.fetch_sub(1) == 1)
        delete item;
}
