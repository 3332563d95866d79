// Each scheme on its own: the dependencies that hold in it (a minimal cover of the projection),
// its candidate keys and its normal form with the dependency that shows a violation; and the
// textbook's passes for the dependency in focus, when the report holds them. A page of schemes at
// a time, so that a problem of many schemes costs no more than one page.

import {el} from './dom.js';
import {dependencyNode, nameSetNode} from './names.js';
import {plural} from './words.js';

const SCHEMES_PER_PAGE = 50;

// Whether the report says anything of each scheme beyond its names.
function hasAccount(scheme) {
  return ['projection', 'keys', 'normal_form', 'worked_out'].some((field) => scheme[field] !== undefined);
}

function normalFormText(form) {
  return form === 'none' ? 'neither 3NF nor BCNF' : form;
}

function schemeAccount(scheme, onGoToLine) {
  const heading = el('h3', {class: 'scheme-heading'},
                     el('button', {type: 'button', class: 'line-link', onclick: () => onGoToLine(scheme.line),
                                   'aria-label': `Show line ${scheme.line} in the problem`}, 'line ' + scheme.line),
                     ' ', nameSetNode(scheme.names),
                     scheme.normal_form ? el('span', {class: 'badge form-' + scheme.normal_form.toLowerCase()},
                                             normalFormText(scheme.normal_form)) : null);
  if (scheme.worked_out === false) {
    return el('li', {class: 'scheme'}, heading,
              el('p', {class: 'note'}, `Not worked out: ${plural(scheme.names.length, 'name', 'names')}, past what the `,
                 'report works out for one scheme.'));
  }
  const parts = [heading];
  if (Array.isArray(scheme.projection)) {
    parts.push(scheme.projection.length === 0
      ? el('p', {}, 'No dependency holds inside it but the trivial ones.')
      : el('div', {}, el('span', {class: 'label'}, 'Holds inside it: '),
           el('ul', {class: 'projection'}, scheme.projection.map((dependency) => el('li', {}, dependencyNode(dependency))))));
  }
  if (Array.isArray(scheme.keys)) {
    parts.push(el('p', {}, el('span', {class: 'label'}, plural(scheme.keys.length, 'key', 'keys') + ': '),
                  scheme.keys.flatMap((key, i) => (i === 0 ? [nameSetNode(key)] : [', ', nameSetNode(key)]))));
  }
  if (scheme.violation) {
    parts.push(el('p', {}, el('span', {class: 'label'}, 'Not in BCNF: '), dependencyNode(scheme.violation),
                  ', whose left side ', nameSetNode(scheme.violation.lhs), ' is not a key of the scheme.'));
  }
  return el('li', {class: 'scheme'}, parts);
}

// The passes of the textbook's test for `dependency`: result := X; for each scheme Ri, result :=
// result ∪ ((result ∩ Ri)+ ∩ Ri), until a pass adds nothing.
function traceTable(dependency, schemes) {
  return el('details', {class: 'trace'},
            el('summary', {}, 'The textbook\'s passes for line ' + dependency.line + ', ', dependencyNode(dependency)),
            el('div', {class: 'grid-scroll', tabindex: 0, role: 'region', 'aria-label': 'Passes'},
               el('table', {},
                  el('thead', {}, el('tr', {}, ['Pass', 'Scheme', 'result ∩ Ri', 'Its closure', 'Adds'].map(
                    (heading) => el('th', {scope: 'col'}, heading)))),
                  el('tbody', {}, dependency.trace.map((row) => el(
                    'tr', {}, el('td', {}, row.pass),
                    el('td', {}, schemes[row.scheme] ? 'line ' + schemes[row.scheme].line : ''),
                    el('td', {}, nameSetNode(row.shared || [])), el('td', {}, nameSetNode(row.closure || [])),
                    el('td', {}, nameSetNode(row.adds || []))))))),
            dependency.trace_complete === false ? el('p', {class: 'note'}, 'The passes stop here: too many rows to list.') : null);
}

// `elements`: section, list, trace, pager, previous, next, position. `onGoToLine(line)` is told
// that the user asked to see a scheme's line in the problem; `askSchemes(from, to)` resolves to
// schemes that a large report came without (report_view.js).
export function createSchemesView(elements, onGoToLine, askSchemes) {
  let report = null;
  let page = 0;

  function render() {
    const schemes = report.schemes;
    const pageCount = Math.max(1, Math.ceil(schemes.length / SCHEMES_PER_PAGE));
    page = Math.min(page, pageCount - 1);
    const first = page * SCHEMES_PER_PAGE;
    const last = Math.min(first + SCHEMES_PER_PAGE, schemes.length);
    // Array.from, not slice: a hole of a large report's array reads as undefined.
    const onPage = Array.from({length: last - first}, (_, i) => schemes[first + i]);
    if (onPage.some((scheme) => scheme === undefined)) {
      const asked = report;
      elements.list.replaceChildren(el('li', {class: 'note'}, 'Fetching these schemes…'));
      askSchemes(first, last).then((fetched) => {
        if (report === asked) {
          fetched.forEach((scheme, i) => {
            schemes[first + i] = scheme;
          });
          render();
        }
      });
    } else {
      elements.list.replaceChildren(...onPage.map((scheme) => schemeAccount(scheme, onGoToLine)));
    }
    elements.pager.hidden = schemes.length <= SCHEMES_PER_PAGE;
    elements.position.textContent = `${first + 1}–${last} of ${schemes.length}`;
    elements.previous.disabled = page === 0;
    elements.next.disabled = page >= pageCount - 1;
  }

  elements.previous.addEventListener('click', () => {
    page -= 1;
    render();
  });
  elements.next.addEventListener('click', () => {
    page += 1;
    render();
  });

  return {
    show(newReport) {
      const accounted = newReport !== null && (newReport.schemes_accounted ?? newReport.schemes.some(hasAccount));
      const traced = newReport !== null && newReport.dependencies.some((dependency) => Array.isArray(dependency.trace));
      elements.section.hidden = !accounted && !traced;
      report = newReport;
      page = 0;
      elements.trace.replaceChildren();
      if (accounted) {
        render();
      } else {
        elements.list.replaceChildren();
        elements.pager.hidden = true;
      }
    },

    // The passes of the dependency in focus, when the report holds them.
    focus(dependency) {
      elements.trace.replaceChildren(...(report && dependency && Array.isArray(dependency.trace)
        ? [traceTable(dependency, report.schemes)] : []));
    },
  };
}
