/*
 * Affiliate parts: product search boxes placed in a page.
 *
 * Each part is a form (id "affiliate_form<suffix>") whose hidden fields say what to
 * search and how to show it. The page's load function calls OnSearchButton for every
 * part; the visitor's own search (the part's button, when it has one) calls it again.
 * The products come from the shopping service's JSON interface, asked from the
 * visitor's browser with a callback (the page may be on any site), and are drawn by
 * showTable. Every text of the service is shown as text, never as markup.
 */

/* The service's JSON endpoint. A page (or a test) may set TovAffiliateServiceUrl
 * before or after this script; it is read at every search. */
var TovAffiliateServiceUrl = (typeof TovAffiliateServiceUrl === "string" && TovAffiliateServiceUrl !== "")
    ? TovAffiliateServiceUrl
    : "http://api.rakuten.co.jp/rws/2.0/json";

/* Seconds to wait for an answer before saying the service cannot be reached. */
var TovAffiliateTimeoutSeconds = 15;

var TovAffiliatePart = (function () {
    "use strict";

    var ITEM_SEARCH_VERSION = "2009-04-15";
    var MESSAGE_NOT_FOUND = "該当する商品が見つかりませんでした。";
    var MESSAGE_NO_SERVICE = "商品検索サービスに接続できませんでした。";
    var MESSAGE_ERROR = "商品を検索できませんでした。";
    var MESSAGE_NO_KEYWORD = "キーワードを入力してください。";
    var CREDIT_TEXT = "提供: 楽天ウェブサービス";

    var state = {};      // per form id: request number, refresh timer, pending request
    var callbacks = {};  // answer functions named in requests

    function formOf(formId) {
        var form = document.getElementById(formId);
        return form && form.tagName && form.tagName.toLowerCase() === "form" ? form : null;
    }

    function field(form, name) {
        var element = form.elements ? form.elements.namedItem(name) : null;
        if (!element) {
            return "";
        }
        if (element.length !== undefined && !element.tagName) {
            element = element[0];  // several fields of one name: the first
        }
        return element && element.value !== undefined ? String(element.value) : "";
    }

    function number(text, fallback) {
        var n = parseInt(text, 10);
        return isNaN(n) ? fallback : n;
    }

    function settings(form) {
        return {
            developerId: field(form, "developid"),
            affiliateId: field(form, "affiliateid"),
            keyword: field(form, "keyword").replace(/^\s+|\s+$/g, ""),
            type: field(form, "type") || "ItemSearch",
            sort: field(form, "sort"),
            number: Math.min(Math.max(number(field(form, "number"), 10), 1), 30),
            page: Math.max(number(field(form, "page"), 1), 1),
            direction: field(form, "productformat").toLowerCase() === "vertical" ? "vertical" : "horizontal",
            imageFormat: field(form, "imageformat").toLowerCase(),
            showCredit: field(form, "showCredit") === "true",
            descriptionMaximum: Math.max(number(field(form, "descriptionmaximum"), 0), 0),
            itemWidth: Math.max(number(field(form, "itemwidth"), 200), 1),
            interval: Math.max(number(field(form, "updatinginterval"), 0), 0)
        };
    }

    function stateOf(formId) {
        if (!state[formId]) {
            state[formId] = { request: 0, timer: null, script: null, watchdog: null };
        }
        return state[formId];
    }

    /* Only web addresses become links and pictures: a service text can never become a
     * script address. */
    function webAddress(text) {
        return typeof text === "string" && /^https?:\/\//i.test(text) ? text : "";
    }

    function resultBox(form) {
        var boxes = form.getElementsByTagName("div");
        for (var i = 0; i < boxes.length; i++) {
            if (boxes[i].className === "tov-affiliate-result") {
                return boxes[i];
            }
        }
        var box = document.createElement("div");
        box.className = "tov-affiliate-result";
        form.appendChild(box);
        return box;
    }

    function clear(element) {
        while (element.firstChild) {
            element.removeChild(element.firstChild);
        }
    }

    function showMessage(formId, text) {
        var form = formOf(formId);
        if (!form) {
            return;
        }
        var box = resultBox(form);
        clear(box);
        var p = document.createElement("p");
        p.className = "tov-affiliate-message";
        p.appendChild(document.createTextNode(text));
        box.appendChild(p);
    }

    function scheduleRefresh(formId) {
        var s = stateOf(formId);
        if (s.timer) {
            clearTimeout(s.timer);
            s.timer = null;
        }
        var form = formOf(formId);
        var interval = form ? settings(form).interval : 0;
        if (interval > 0) {
            s.timer = setTimeout(function () { search(formId); }, interval * 1000);
        }
    }

    function endRequest(formId) {
        var s = stateOf(formId);
        if (s.watchdog) {
            clearTimeout(s.watchdog);
            s.watchdog = null;
        }
        if (s.script && s.script.parentNode) {
            s.script.parentNode.removeChild(s.script);
        }
        s.script = null;
    }

    function queryString(params) {
        var parts = [];
        for (var key in params) {
            if (Object.prototype.hasOwnProperty.call(params, key) && params[key] !== "") {
                parts.push(encodeURIComponent(key) + "=" + encodeURIComponent(params[key]));
            }
        }
        return parts.join("&");
    }

    function search(formId) {
        var form = formOf(formId);
        if (!form) {
            return;
        }
        var s = stateOf(formId);
        var set = settings(form);
        endRequest(formId);
        if (set.keyword === "") {
            showMessage(formId, MESSAGE_NO_KEYWORD);
            return;
        }
        var request = ++s.request;
        var name = "cb" + String(formId).replace(/[^A-Za-z0-9_]/g, "_") + "_" + request;
        callbacks[name] = function (result) {
            delete callbacks[name];
            if (request !== s.request) {
                return;  // a newer search of this part has started
            }
            endRequest(formId);
            var show = window["showTable_" + formId];
            if (typeof show === "function") {
                show(result);
            } else {
                TovAffiliatePart.showTable(formId, result);
            }
            scheduleRefresh(formId);
        };
        var params = {
            developerId: set.developerId,
            affiliateId: set.affiliateId,
            operation: set.type,
            version: ITEM_SEARCH_VERSION,
            keyword: set.keyword,
            hits: String(set.number),
            page: String(set.page),
            sort: set.sort,
            callback: "TovAffiliatePart.callbacks." + name
        };
        var base = String(TovAffiliateServiceUrl);
        var script = document.createElement("script");
        script.type = "text/javascript";
        script.charset = "UTF-8";
        script.src = base + (base.indexOf("?") < 0 ? "?" : "&") + queryString(params);
        var failed = function () {
            if (request !== s.request) {
                return;
            }
            delete callbacks[name];
            endRequest(formId);
            showMessage(formId, MESSAGE_NO_SERVICE);
            scheduleRefresh(formId);
        };
        script.onerror = failed;
        s.script = script;
        s.watchdog = setTimeout(failed, TovAffiliateTimeoutSeconds * 1000);
        (document.getElementsByTagName("head")[0] || document.documentElement).appendChild(script);
    }

    function itemValue(item, name) {
        var v = item ? item[name] : undefined;
        return v === undefined || v === null ? "" : String(v);
    }

    function cut(text, maximum) {
        var chars = Array.from ? Array.from(text) : text.split("");
        return chars.length > maximum ? chars.slice(0, maximum).join("") + "…" : text;
    }

    function productCell(item, set) {
        var cell = document.createElement("div");
        cell.className = "tov-affiliate-item";
        cell.style.width = set.itemWidth + "px";
        var link = webAddress(itemValue(item, "affiliateUrl")) || webAddress(itemValue(item, "itemUrl"));
        var picture = "";
        if (set.imageFormat === "large") {
            picture = webAddress(itemValue(item, "mediumImageUrl"));
        } else if (set.imageFormat === "small") {
            picture = webAddress(itemValue(item, "smallImageUrl"));
        }
        var anchor = document.createElement("a");
        if (link) {
            anchor.href = link;
            anchor.target = "_blank";
        }
        if (picture) {
            var img = document.createElement("img");
            img.className = "tov-affiliate-image";
            img.src = picture;
            img.alt = itemValue(item, "itemName");
            anchor.appendChild(img);
            anchor.appendChild(document.createElement("br"));
        }
        var name = document.createElement("span");
        name.className = "tov-affiliate-name";
        name.appendChild(document.createTextNode(itemValue(item, "itemName")));
        anchor.appendChild(name);
        cell.appendChild(anchor);
        var priceText = itemValue(item, "itemPrice");
        if (priceText !== "") {
            var price = document.createElement("div");
            price.className = "tov-affiliate-price";
            price.appendChild(document.createTextNode(priceText + "円"));
            cell.appendChild(price);
        }
        if (set.descriptionMaximum > 0) {
            var caption = itemValue(item, "itemCaption");
            if (caption !== "") {
                var description = document.createElement("div");
                description.className = "tov-affiliate-description";
                description.appendChild(document.createTextNode(cut(caption, set.descriptionMaximum)));
                cell.appendChild(description);
            }
        }
        return cell;
    }

    function showTable(formId, result) {
        var form = formOf(formId);
        if (!form) {
            return;
        }
        var header = result && result.Header ? result.Header : {};
        var status = String(header.Status || "");
        if (status === "NotFound") {
            showMessage(formId, MESSAGE_NOT_FOUND);
            return;
        }
        if (status !== "Success") {
            var detail = header.StatusMsg ? "（" + String(header.StatusMsg) + "）" : "";
            showMessage(formId, MESSAGE_ERROR + detail);
            return;
        }
        var body = result.Body || {};
        var answer = body.ItemSearch || body[Object.keys(body)[0]] || {};
        var items = answer.Items && answer.Items.Item ? answer.Items.Item : [];
        if (!(items instanceof Array)) {
            items = [items];
        }
        if (items.length === 0) {
            showMessage(formId, MESSAGE_NOT_FOUND);
            return;
        }
        var set = settings(form);
        var box = resultBox(form);
        clear(box);
        var list;
        if (set.direction === "vertical") {
            list = document.createElement("div");
            list.className = "tov-affiliate-items tov-affiliate-vertical";
            for (var i = 0; i < items.length && i < set.number; i++) {
                list.appendChild(productCell(items[i], set));
            }
        } else {
            list = document.createElement("table");
            list.className = "tov-affiliate-items tov-affiliate-horizontal";
            var tbody = document.createElement("tbody");
            var row = document.createElement("tr");
            for (var j = 0; j < items.length && j < set.number; j++) {
                var td = document.createElement("td");
                td.style.verticalAlign = "top";
                td.appendChild(productCell(items[j], set));
                row.appendChild(td);
            }
            tbody.appendChild(row);
            list.appendChild(tbody);
        }
        box.appendChild(list);
        if (set.showCredit) {
            var credit = document.createElement("div");
            credit.className = "tov-affiliate-credit";
            credit.appendChild(document.createTextNode(CREDIT_TEXT));
            box.appendChild(credit);
        }
    }

    return { search: search, showTable: showTable, callbacks: callbacks };
}());

/* Starts the part's search; always false, so that the part's form never sends the page
 * away. */
function OnSearchButton(formId) {
    try {
        TovAffiliatePart.search(formId);
    } catch (e) {
        /* A broken page must not stop the other parts. */
    }
    return false;
}

/* Draws a search answer into the part. */
function showTable(formId, result) {
    TovAffiliatePart.showTable(formId, result);
}
