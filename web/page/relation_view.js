// @ts-check
// The relation itself, as fdpreserve-normalize reports it: R is every name of the problem, F its
// dependencies; its keys, a minimal cover with the textbook's steps, its normal form,
// and the decompositions it should have (the 3NF synthesis and the BCNF decomposition), each with
// the checks that fdpreserve-explain runs. Worked out by the worker only once the section is
// opened, since keys and splits can take seconds on a large problem. Each proposal offers to put
// itself in the editor as the problem file that fdpreserve-normalize --emit writes.

import {el, replaceContent} from './dom.js';
import {dependencyNode, nameSetNode} from './names.js';
import {plural} from './words.js';

/** @typedef {import('./cut_report.js').ReportAccess} ReportAccess */
/** @typedef {import('./cut_report.js').RelationReport} RelationReport */
/** @typedef {import('./cut_report.js').ProposalCheck} ProposalCheck */
/** @typedef {import('./cut_report.js').CoverStep} CoverStep */
/** @typedef {import('./cut_report.js').NamedDependency} NamedDependency */
/** @typedef {import('./cut_report.js').Sides} Sides */

/**
 * "… and N more" after a list that the worker cut, or null.
 * @param {RelationReport} relation
 * @param {string} path
 * @param {number} shown
 * @param {string} what
 */
function moreNote(relation, path, shown, what) {
  const count = relation.counts && relation.counts[path];
  return count === undefined ? null : el('p', {class: 'note'}, `… and ${count - shown} more ${what}.`);
}

/**
 * A dependency's place in the file, "line N", from the check's dependencies that the relation's
 * report names (RelationReport's `named`).
 * @param {Object<string, NamedDependency>} dependencies
 * @param {number} index
 */
function lineOf(dependencies, index) {
  const dependency = dependencies[index];
  return dependency === undefined ? 'a line' : 'line ' + dependency.line;
}

/**
 * A scheme or a side as fdpreserve-normalize lists it: its names, or {} for none.
 * @param {string[]} names
 */
function listNode(names) {
  return nameSetNode(names);
}

/**
 * A proposal's checks in fdpreserve-normalize's words. `third`: the 3NF synthesis, whose schemes
 * are meant to be in 3NF, not BCNF.
 * @param {ProposalCheck} check
 * @param {number | null} lost  how many dependencies it loses, when the report says
 * @param {boolean} third
 */
function checkedWords(check, lost, third) {
  const parts = [check.lossless ? 'lossless join' : ['a ', el('strong', {}, 'lossy'), ' join']];
  if (check.preserving) {
    parts.push(', preserves every dependency');
  } else {
    parts.push(', ', el('strong', {}, lost === null ? 'loses dependencies' : 'loses ' + plural(lost, 'dependency', 'dependencies')));
  }
  const form = check.normal_form;
  if (form === null) {
    parts.push(', normal form of its schemes not worked out');
  } else if (form === 'BCNF') {
    parts.push(', every scheme in BCNF');
  } else if (form === '3NF' && third) {
    parts.push(', every scheme in 3NF');
  } else {
    parts.push(', a scheme ', el('strong', {}, form === '3NF' ? 'not in BCNF' : 'not in 3NF'));
  }
  return el('p', {class: 'checked'}, el('span', {class: 'label'}, 'Checked: '), parts, '.');
}

/**
 * The relation's normal form with the dependency that keeps it from the next one up.
 * @param {RelationReport} relation
 */
function normalForm(relation) {
  const {form, certain, violation} = relation.normal_form;
  /** @type {(string | Node)[]} */
  const why = [];
  if (violation !== undefined) {
    const shown = dependencyNode(violation);
    if (form === '3NF') {
      why.push(', not BCNF: in ', shown, ', ', nameSetNode(violation.lhs), ' is not a superkey');
    } else if (form === '2NF') {
      why.push(', not 3NF: in ', shown, ', ', nameSetNode(violation.lhs), ' is not a superkey and ',
               listNode(violation.rhs), ' is not prime');
    } else if (form === '1NF') {
      why.push(', not 2NF: in ', shown, ', the non-prime ', listNode(violation.rhs), ' depends on ',
               nameSetNode(violation.lhs), ', part of a key');
    }
  }
  return el('p', {}, el('span', {class: 'label'}, 'Normal form: '), el('span', {class: 'relation-form'}, form), why,
            certain ? '' : ' (the keys were not all worked out: not certain)', '.');
}

/**
 * @param {RelationReport} relation
 */
function summary(relation) {
  const nameCount = relation.counts?.relation ?? relation.relation.length;
  return [
    el('p', {}, 'R = ', nameSetNode(relation.relation),
       nameCount > relation.relation.length ? ` and ${nameCount - relation.relation.length} more` : '',
       `, ${plural(nameCount, 'name', 'names')}.`),
    normalForm(relation),
  ];
}

/**
 * @param {RelationReport} relation
 */
function keys(relation) {
  const {keys: found, worked_out: workedOut, prime} = relation.keys;
  return el('section', {id: 'keys', 'aria-labelledby': 'keys-heading'},
            el('h3', {id: 'keys-heading'}, 'Keys'),
            el('p', {}, el('span', {class: 'label'}, plural(relation.counts?.['keys.keys'] ?? found.length, 'key', 'keys') + ': '),
               found.flatMap((key, i) => (i === 0 ? [nameSetNode(key)] : [', ', nameSetNode(key)])),
               workedOut ? '' : ' (not all: past the budget)'),
            moreNote(relation, 'keys.keys', found.length, 'keys'),
            el('p', {}, el('span', {class: 'label'}, 'Prime names: '), nameSetNode(prime)));
}

/**
 * A step of the minimal cover in fdpreserve-normalize's words.
 * @param {CoverStep} step
 * @param {Object<string, NamedDependency>} dependencies
 */
function coverStep(step, dependencies) {
  const at = lineOf(dependencies, step.dependency);
  switch (step.action) {
    case 'split':
      return el('li', {}, `split ${at}: `, dependencyNode(step), ' into one dependency per name');
    case 'extraneous':
      return el('li', {}, nameSetNode(step.names), ' is extraneous in ', dependencyNode(step), ` (${at}): `,
                'the closure of the rest of its left side is ', nameSetNode(step.closure || []));
    case 'redundant':
      return el('li', {}, dependencyNode(step), ` (${at}) is redundant: under the others, its left side's closure is `,
                nameSetNode(step.closure || []));
    default:
      return el('li', {}, 'merge the dependencies of ', nameSetNode(step.lhs), ' into ',
                dependencyNode({lhs: step.lhs, rhs: step.names}));
  }
}

/**
 * @param {Sides[]} dependencies
 */
function dependencyList(dependencies) {
  return dependencies.length === 0 ? 'none'
    : dependencies.flatMap((dependency, i) => (i === 0 ? [dependencyNode(dependency)] : ['; ', dependencyNode(dependency)]));
}

/**
 * @param {RelationReport} relation
 * @param {Object<string, NamedDependency>} dependencies
 */
function cover(relation, dependencies) {
  const steps = relation.cover.steps.filter((step) => step.action !== 'merge');
  return el('section', {id: 'cover', 'aria-labelledby': 'cover-heading'},
            el('h3', {id: 'cover-heading'}, 'A minimal cover, the textbook\'s way'),
            steps.length === 0 ? el('p', {}, 'Nothing to do: F is a minimal cover as it stands.')
              : el('ol', {class: 'cover-steps'}, steps.map((step) => coverStep(step, dependencies))),
            moreNote(relation, 'cover.steps', relation.cover.steps.length, 'steps'),
            el('p', {}, el('span', {class: 'label'}, 'Minimal cover: '), dependencyList(relation.cover.minimal)),
            moreNote(relation, 'cover.minimal', relation.cover.minimal.length, 'dependencies'),
            el('p', {}, el('span', {class: 'label'}, 'Canonical cover: '), dependencyList(relation.cover.canonical)),
            moreNote(relation, 'cover.canonical', relation.cover.canonical.length, 'dependencies'));
}

/**
 * The button that puts a proposal in the editor, and the note that says how it went.
 * @param {string} label
 * @param {() => Promise<void>} onCheck
 */
function checkButton(label, onCheck) {
  const note = el('p', {class: 'note', 'aria-live': 'polite'});
  // The accessible name begins with the button's words, as what a voice user says must match.
  const button = el('button', {type: 'button', class: 'check-proposal', 'aria-label': 'Check this decomposition: ' + label,
                               onclick: () => {
                                 onCheck().catch((/** @type {Error} */ error) => {
                                   note.textContent = 'The decomposition could not be written: ' + error.message + '.';
                                 });
                               }}, 'Check this decomposition');
  return [el('div', {class: 'toolbar'}, button), note];
}

/**
 * @param {RelationReport} relation
 * @param {(which: '3nf' | 'bcnf') => Promise<void>} onCheck
 */
function synthesis(relation, onCheck) {
  const {schemes, checked} = relation.synthesis;
  const canonical = relation.cover.canonical;
  return el('section', {id: 'synthesis', 'aria-labelledby': 'synthesis-heading'},
            el('h3', {id: 'synthesis-heading'}, '3NF synthesis'),
            el('ul', {class: 'proposal'}, schemes.map((scheme) => el(
              'li', {}, listNode(scheme.names), ' ',
              el('span', {class: 'note'}, scheme.key ? '(a key, as no other scheme holds one)'
                : ['(from ', scheme.from.flatMap((from, i) => {
                  const dependency = canonical[from];
                  return [i === 0 ? '' : ', ', dependency ? dependencyNode(dependency) : ''];
                }), ')'])))),
            moreNote(relation, 'synthesis.schemes', schemes.length, 'schemes'),
            checkedWords(checked, null, true),
            checkButton('the 3NF synthesis', () => onCheck('3nf')));
}

/**
 * @param {RelationReport} relation
 * @param {Object<string, NamedDependency>} dependencies
 * @param {(which: '3nf' | 'bcnf') => Promise<void>} onCheck
 */
function decomposition(relation, dependencies, onCheck) {
  const {schemes, splits, lost, checked} = relation.decomposition;
  const lostCount = relation.counts?.['decomposition.lost'] ?? lost.length;
  return el('section', {id: 'decomposition', 'aria-labelledby': 'decomposition-heading'},
            el('h3', {id: 'decomposition-heading'}, 'BCNF decomposition'),
            splits.length === 0 ? el('p', {}, 'R is in BCNF: nothing to split.')
              : el('ol', {class: 'splits'}, splits.map((split) => el(
                'li', {}, 'split ', listNode(split.scheme), ' on ', dependencyNode(split.violation),
                split.violates ? '' : ' (a superkey there: the polynomial test\'s split)',
                ' into ', listNode(split.into[0]), ' and ', listNode(split.into[1]),
                split.dropped.length === 0 ? ''
                  : [' (', split.dropped.flatMap((part, i) => [i === 0 ? '' : ' and ', listNode(part)]),
                     ' dropped: inside another scheme)']))),
            moreNote(relation, 'decomposition.splits', splits.length, 'splits'),
            el('p', {}, el('span', {class: 'label'}, 'Schemes: '),
               schemes.flatMap((scheme, i) => [i === 0 ? '' : '; ', listNode(scheme.names)])),
            moreNote(relation, 'decomposition.schemes', schemes.length, 'schemes'),
            relation.decomposition.exact ? null
              : el('p', {class: 'note'}, 'Past the budget of exact projections, the rest was split by the polynomial test, '
                + 'which may split a scheme that was in BCNF already.'),
            relation.decomposition.worked_out ? null
              : el('p', {class: 'note'}, 'Not worked out: the splits ran past their budget, and the schemes left may break BCNF.'),
            checkedWords(checked, lostCount, false),
            lost.length === 0 ? null : el('ul', {class: 'lost'}, lost.map((index) => el(
              'li', {}, `loses ${lineOf(dependencies, index)}: `,
              dependencies[index] ? dependencyNode(dependencies[index]) : ''))),
            moreNote(relation, 'decomposition.lost', lost.length, 'lost dependencies'),
            checkButton('the BCNF decomposition', () => onCheck('bcnf')));
}

/**
 * `elements`: section, details (opening it asks for the relation) and body. `onProposal(text)` is
 * given the problem file of a proposal that the user asked to check.
 * @param {{section: HTMLElement, details: HTMLDetailsElement, body: HTMLElement}} elements
 * @param {(text: string) => void} onProposal
 */
export function createRelationView(elements, onProposal) {
  /** @type {ReportAccess | null} */
  let access = null;
  /** @type {ReportAccess | null} */
  let asked = null;

  /**
   * @param {string} text
   * @param {string} state
   */
  function say(text, state) {
    elements.body.replaceChildren(el('p', {class: 'note ' + state}, text));
  }

  function ask() {
    const shown = access;
    if (shown === null || asked === shown) {
      return;
    }
    asked = shown;
    say('Working out the relation…', 'pending');
    /** @param {'3nf' | 'bcnf'} which */
    const onCheck = async (which) => {
      const text = await shown.proposal(which);
      if (access === shown) {
        onProposal(text);
      }
    };
    shown.relation().then((relation) => {
      if (access === shown) {
        const dependencies = relation.named ?? {};
        replaceContent(elements.body, [...summary(relation), keys(relation), cover(relation, dependencies),
                                       synthesis(relation, onCheck), decomposition(relation, dependencies, onCheck)]);
      }
    }, (/** @type {Error} */ error) => {
      if (access === shown) {
        say('The relation could not be worked out: ' + error.message + '.', 'failed');
      }
    });
  }

  elements.details.addEventListener('toggle', () => {
    if (elements.details.open) {
      ask();
    }
  });

  return {
    /**
     * `newAccess`: the report as the views reach it, or null for none. An open section asks for
     * the new problem's relation at once; a closed one when it is opened.
     * @param {ReportAccess | null} newAccess
     */
    show(newAccess) {
      access = newAccess;
      asked = null;
      elements.section.hidden = access === null;
      elements.body.replaceChildren();
      if (elements.details.open) {
        ask();
      }
    },
  };
}
