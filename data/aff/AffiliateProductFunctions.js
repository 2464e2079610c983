/*
 * Products placed in a page: the affiliate link of a product, and the small box that a
 * popup product shows while the pointer is over it. The texts handed in come from the
 * shopping service and are always shown as text, never as markup.
 */

/* Opens a product's affiliate link in a new window; only web addresses are opened. */
function TovAffiliateLink(url) {
    "use strict";
    if (typeof url === "string" && /^https?:\/\//i.test(url)) {
        window.open(url, "_blank");
    }
    return false;
}

var TovAffiliatePopup = (function () {
    "use strict";

    var box = null;
    var anchor = null;

    function webAddress(text) {
        return typeof text === "string" && /^https?:\/\//i.test(text) ? text : "";
    }

    function inside(node, container) {
        while (node) {
            if (node === container) {
                return true;
            }
            node = node.parentNode;
        }
        return false;
    }

    function hide() {
        if (box) {
            box.style.display = "none";
        }
        if (anchor) {
            anchor.removeEventListener("mouseout", leave);
            anchor = null;
        }
    }

    /* The pointer left the product's text or the box: hide unless it went from one to
     * the other. */
    function leave(event) {
        var to = event.relatedTarget;
        if (inside(to, box) || (anchor && inside(to, anchor))) {
            return;
        }
        hide();
    }

    function makeBox() {
        if (box) {
            return box;
        }
        box = document.createElement("div");
        box.className = "tov-affiliate-popup";
        var s = box.style;
        s.position = "absolute";
        s.zIndex = "10000";
        s.display = "none";
        s.maxWidth = "240px";
        s.padding = "6px";
        s.background = "#ffffff";
        s.border = "1px solid #888888";
        s.boxShadow = "2px 2px 6px rgba(0, 0, 0, 0.3)";
        s.fontSize = "small";
        box.addEventListener("mouseout", leave);
        document.body.appendChild(box);
        return box;
    }

    function show(name, link, image, description, event) {
        var b = makeBox();
        while (b.firstChild) {
            b.removeChild(b.firstChild);
        }
        var target = document.createElement("a");
        var href = webAddress(link);
        if (href) {
            target.href = href;
            target.target = "_blank";
        }
        var picture = webAddress(image);
        if (picture) {
            var img = document.createElement("img");
            img.src = picture;
            img.alt = name || "";
            img.style.display = "block";
            img.style.maxWidth = "100%";
            target.appendChild(img);
        }
        if (name) {
            var title = document.createElement("div");
            title.className = "tov-affiliate-popup-name";
            title.style.fontWeight = "bold";
            title.appendChild(document.createTextNode(name));
            target.appendChild(title);
        }
        b.appendChild(target);
        if (description) {
            var text = document.createElement("div");
            text.className = "tov-affiliate-popup-description";
            text.appendChild(document.createTextNode(description));
            b.appendChild(text);
        }

        var x = 0;
        var y = 0;
        if (event && typeof event.pageX === "number") {
            x = event.pageX;
            y = event.pageY;
        }
        b.style.left = (x + 12) + "px";
        b.style.top = (y + 12) + "px";
        b.style.display = "block";

        var from = event ? (event.currentTarget || event.target || event.srcElement) : null;
        if (from && from.nodeType === 1 && from !== anchor) {
            hide();
            b.style.display = "block";
            anchor = from;
            anchor.addEventListener("mouseout", leave);
        }
    }

    return { show: show, hide: hide };
}());

/* Shows the product's box near the pointer; called from the product's onmouseover. */
function TovAffiliateShowPopupWindow(name, link, image, description) {
    "use strict";
    TovAffiliatePopup.show(String(name || ""), String(link || ""), String(image || ""), String(description || ""),
                           window.event);
}
